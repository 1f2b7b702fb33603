#pragma once
// The device's decimal separator: the one of the user's number locale (LC_NUMERIC / LANG), '.'
// when it has none. Read once; the process locale itself is left alone.

namespace qv {

char DeviceDecimalSeparator();

}  // namespace qv

/*
 * Looks up the radix character of the user's number locale once and caches it.
 */
#include "platform/app/DecimalSeparator.h"

#include <langinfo.h>
#include <locale.h>

namespace qv {

char DeviceDecimalSeparator() {
    static const char separator = [] {
        locale_t user = newlocale(LC_NUMERIC_MASK, "", locale_t{});
        if (!user) return '.';
        const char* radix = nl_langinfo_l(RADIXCHAR, user);
        // Copied out before freelocale, as radix may point into the locale.
        const char c = radix && radix[0] && !radix[1] ? radix[0] : '.';
        freelocale(user);
        return c;
    }();
    return separator;
}

}  // namespace qv

#include "screens/AlbumIcon.h"

#include "platform/scene/Node.h"

namespace qv {

void ScaleAlbumIcon(Node& icon, Vec2 size) {
    const float h = size.y;
    const float w = size.x;
    if (h <= 0 || w <= 0) return;
    const float scale = h > w ? kIconHeight / h : kIconWidth / w;
    Vec3 s = icon.LocalScale();
    s.x = scale;
    s.y = scale;
    icon.SetLocalScale(s);
}

}  // namespace qv

#include "screens/AlbumIcon.h"

#include "platform/scene/Node.h"

namespace qv {

float AlbumIconScale(Vec2 size) {
    if (size.y <= 0 || size.x <= 0) return 1;
    return size.y > size.x ? kIconHeight / size.y : kIconWidth / size.x;
}

void ScaleAlbumIcon(Node& icon, Vec2 size) {
    if (size.y <= 0 || size.x <= 0) return;
    const float scale = AlbumIconScale(size);
    Vec3 s = icon.LocalScale();
    s.x = scale;
    s.y = scale;
    icon.SetLocalScale(s);
}

}  // namespace qv

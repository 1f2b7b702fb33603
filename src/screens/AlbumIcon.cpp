/*
 * Works out one uniform scale from a picture's longer side and applies it to a node.
 */
#include "screens/AlbumIcon.h"

#include <algorithm>

#include "platform/scene/Node.h"

namespace qv {

float AlbumIconScale(Vec2 size) {
    if (size.y <= 0 || size.x <= 0) return 1;
    // 600 x 900 is tall: 450 / 900 = 0.5. A square takes the width branch.
    return size.y > size.x ? kIconHeight / size.y : kIconWidth / size.x;
}

float AlbumIconScaleInRoom(Vec2 size) {
    if (size.y <= 0 || size.x <= 0) return 1;
    // For 600 x 600 the width alone gives 1, but the height allows 0.75.
    return std::min(AlbumIconScale(size), kIconHeight / size.y);
}

void ScaleAlbumIcon(Node& icon, Vec2 size) {
    if (size.y <= 0 || size.x <= 0) return;
    const float scale = AlbumIconScale(size);
    // Starts from the present scale so that z is kept.
    Vec3 s = icon.LocalScale();
    s.x = scale;
    s.y = scale;
    icon.SetLocalScale(s);
}

}  // namespace qv

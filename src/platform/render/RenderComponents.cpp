/*
 * Tells the component registry which render components exist, what each derives from, and which
 * members are settings under which names. The member pointers give the registry access to the
 * values, and the field codecs included here supply the JSON form of types such as RectF. A member
 * without an entry, such as the camera's target texture or its drawers, is not a registered
 * setting.
 */
#include "platform/render/RenderComponents.h"

#include "platform/render/Camera.h"
#include "platform/render/Grid.h"
#include "platform/render/RenderFieldCodecs.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Tilemap.h"
#include "platform/scene/ComponentRegistry.h"

namespace qv {

void RegisterRenderComponents() {
    auto& registry = ComponentRegistry::Instance();
    // Registered ahead of SpriteRenderer and Tilemap, which name it as their base. The sorting
    // order is listed only here, not repeated in their own lists.
    registry.Register<WorldDrawable, Component>("WorldDrawable",
                                     {Field("m_SortingOrder", &WorldDrawable::m_SortingOrder)});
    registry.Register<SpriteRenderer, WorldDrawable>("SpriteRenderer",
                                      {Field("m_Sprite", &SpriteRenderer::m_Sprite),
                                       Field("m_Color", &SpriteRenderer::m_Color),
                                       Field("m_DrawMode", &SpriteRenderer::m_DrawMode),
                                       Field("m_Size", &SpriteRenderer::m_Size),
                                       Field("m_FlipX", &SpriteRenderer::m_FlipX),
                                       Field("m_FlipY", &SpriteRenderer::m_FlipY)});
    // The strings are separate from the C++ identifiers: renaming a member leaves its registered
    // name as it is until the string is changed too.
    registry.Register<Camera, Component>("Camera",
                              {Field("m_OrthographicSize", &Camera::m_OrthographicSize),
                               Field("m_Depth", &Camera::m_Depth),
                               Field("m_Rect", &Camera::m_Rect),
                               Field("m_ClearFlags", &Camera::m_ClearFlags),
                               Field("m_BackgroundColor", &Camera::m_BackgroundColor),
                               Field("m_CullingMask", &Camera::m_CullingMask),
                               Field("m_NearClipPlane", &Camera::m_NearClipPlane),
                               Field("m_FarClipPlane", &Camera::m_FarClipPlane)});
    registry.Register<Grid, Component>("Grid", {Field("m_CellSize", &Grid::m_CellSize)});
    registry.Register<Tilemap, WorldDrawable>("Tilemap",
                               {Field("m_Color", &Tilemap::m_Color),
                                Field("m_TileAnchor", &Tilemap::m_TileAnchor)});
}

}  // namespace qv

/*
 * Clears the screen target and draws precomputed quads with one texture through direct SDL calls.
 * When the texture has nothing to draw with, it returns before the clear, leaving the target as it
 * was.
 */
#include "platform/render/PlainSdlDraw.h"

#include "platform/render/Renderer.h"
#include "platform/render/SdlBackend.h"
#include "platform/render/Texture.h"

namespace qv::detail {

void DrawPlainQuads(Renderer& renderer, const Texture& texture, std::span<const PlainQuad> quads,
                    Color clear) {
    RendererBackend& backend = renderer.Backend();
    GpuTexture* gpu = texture.PrepareForDrawing();
    if (!gpu) return;
    // SDL_RenderClear and the copies act on the current target, so this must come first.
    SDL_SetRenderTarget(backend.sdl, backend.screenTarget.sdl);
    const Color32 c = Color32::From(clear);
    SDL_SetRenderDrawColor(backend.sdl, c.r, c.g, c.b, c.a);
    SDL_RenderClear(backend.sdl);
    for (const PlainQuad& q : quads) {
        // Both mods are state that stays on the texture, so each quad sets them or it would
        // inherit the previous quad's tint.
        SDL_SetTextureColorMod(gpu->sdl, q.r, q.g, q.b);
        SDL_SetTextureAlphaMod(gpu->sdl, q.a);
        const SDL_FRect dst{q.x, q.y, q.width, q.height};
        SDL_RenderCopyExF(backend.sdl, gpu->sdl, nullptr, &dst, q.angle, nullptr, SDL_FLIP_NONE);
    }
}

}  // namespace qv::detail

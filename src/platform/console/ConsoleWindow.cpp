/*
 * Builds the console's interface with ImGui and replays its triangles through the game's renderer.
 * Draw runs one whole ImGui frame: screen size and time step, pointer input, widgets, then Render,
 * which leaves the draw data in the context. The overlay registered by Draw calls DrawOverlay
 * later, when the renderer draws its overlays, and that reads the stored data. Hide takes the
 * overlay away but keeps the context, so the window comes back where it was.
 */
#include "platform/console/ConsoleWindow.h"

#include <imgui.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"

namespace qv {

namespace {

// Chinese titles and log lines need a face with those glyphs; without it ImGui's own face
// draws them as '?', and the console still works.
const std::filesystem::path kChineseFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr float kFontPixels = 18;
constexpr int kTopmost = INT_MAX - 1;  // the console draws over every canvas and the advert card

ImU32 ToImGui(Color c) { return ImGui::ColorConvertFloat4ToU32({c.r, c.g, c.b, c.a}); }

}  // namespace

// Keeps the ImGui types out of the header. The first Draw creates it, and it lives as long as the
// window, across every Hide.
struct ConsoleWindow::Gui {
    ImGuiContext* context = nullptr;
    std::shared_ptr<Texture> font;
    // Scratch space for DrawOverlay, refilled for each list and command and kept to avoid new
    // allocations.
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    // The renderer that holds our overlay, or null while there is none.
    Renderer* renderer = nullptr;
    bool releaseNextFrame = false;
    // A member because ImGui keeps only a pointer to the ranges until the atlas is built.
    ImVector<ImWchar> ranges;

    Gui() {
        context = ImGui::CreateContext();
        // Needed even after CreateContext, which leaves an already current context in place.
        ImGui::SetCurrentContext(context);
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;  // the console keeps no files
        io.LogFilename = nullptr;
        io.ConfigWindowsMoveFromTitleBarOnly = true;
        ImGui::StyleColorsDark();
        LoadFont(io);
    }
    ~Gui() { ImGui::DestroyContext(context); }

    void LoadFont(ImGuiIO& io) {
        if (std::filesystem::exists(kChineseFont)) {
            ImFontGlyphRangesBuilder builder;
            builder.AddRanges(io.Fonts->GetGlyphRangesChineseSimplifiedCommon());
            builder.AddText("控制台清空内容");
            builder.BuildRanges(&ranges);
            ImFontConfig config;
            // One sample per pixel keeps the atlas small despite its thousands of glyphs.
            config.OversampleH = 1;
            if (!io.Fonts->AddFontFromFileTTF(kChineseFont.c_str(), kFontPixels, &config, ranges.Data)) {
                Log::Warning("ConsoleWindow: cannot open " + kChineseFont.string() + "; Chinese shows as '?'");
                io.Fonts->AddFontDefault();
            }
        } else {
            io.Fonts->AddFontDefault();
        }
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        // Builds the atlas; the pixels stay ImGui's, so they are copied before ClearTexData frees
        // them.
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        Image image(w, h);
        std::copy(pixels, pixels + static_cast<size_t>(w) * h * 4, image.rgba.begin());
        font = Texture::FromImage(std::move(image), "ConsoleFont");
        font->SetFilter(FilterMode::Point);  // glyphs are drawn pixel for pixel
        // A raw pointer, valid because font lives in this same struct; DrawOverlay casts it back
        // to a Texture.
        io.Fonts->SetTexID(font.get());
        io.Fonts->ClearTexData();  // our texture holds the pixels now
    }
};

ConsoleWindow::ConsoleWindow(Scene& scene) : m_scene(scene) {}

// The overlay's callback captures this, so it must be gone before the object is.
ConsoleWindow::~ConsoleWindow() { Hide(); }

// Needs our context current and DisplaySize already set, because the height turns the pointer's
// bottom-left y into ImGui's top-left one: y 900 on a 960 high screen becomes 60.
void ConsoleWindow::FeedInput() {
    ImGuiIO& io = ImGui::GetIO();
    const Input* input = Input::Of(m_scene);
    const float height = io.DisplaySize.y;
    bool down = false;
    bool downThisFrame = false;
    if (input) {
        // A press by any pointer counts; the position is that of the last one in the list.
        for (const PointerState& p : input->Pointers()) {
            io.MousePos = {p.position.x, height - p.position.y};
            down = down || p.pressed;
            downThisFrame = downThisFrame || p.wentDown;
        }
        io.MouseWheel = input->WheelDelta().y;
    }
    // A tap that went down and up within one frame still clicks: held for this frame, let go next.
    if (m_gui->releaseNextFrame) {
        io.MouseDown[0] = false;
        m_gui->releaseNextFrame = false;
        return;
    }
    io.MouseDown[0] = down || downThisFrame;
    // Set only when the pointer is already up again; one still held is let go through down in a
    // later frame.
    m_gui->releaseNextFrame = downThisFrame && !down;
}

bool ConsoleWindow::Draw(ConsoleLayout& layout, std::span<const ConsoleEntry> entries) {
    if (!m_gui) m_gui = std::make_unique<Gui>();
    ImGui::SetCurrentContext(m_gui->context);
    ImGuiIO& io = ImGui::GetIO();
    Renderer* renderer = Renderer::Current();
    const Application* app = Application::Current();
    // The size comes from the renderer, else the application, else 540 by 960.
    const float width = renderer ? renderer->ScreenWidth() : app ? app->ScreenWidth() : 540;
    const float height = renderer ? renderer->ScreenHeight() : app ? app->ScreenHeight() : 960;
    io.DisplaySize = {std::max(width, 1.0f), std::max(height, 1.0f)};
    // ImGui requires a step above zero, so a zero delta is raised to 0.0001 s.
    io.DeltaTime = std::max(Time::unscaledDeltaTime(), 1e-4f);
    FeedInput();

    ImGui::NewFrame();
    // Only once, or each pass would undo the player's dragging. Hide does not reset the flag.
    if (!m_placed) {
        ImGui::SetNextWindowPos({layout.windowRect.x, layout.windowRect.y});
        ImGui::SetNextWindowSize({layout.windowRect.width, layout.windowRect.height});
        m_placed = true;
    }
    // ImGui identifies a window by what follows ###, so "Log###7" stays the same window when its
    // title changes.
    const std::string title = layout.title + "###" + std::to_string(layout.windowId);
    bool cleared = false;
    if (ImGui::Begin(title.c_str(), nullptr, ImGuiWindowFlags_NoCollapse)) {
        const float buttonRow = ImGui::GetFrameHeightWithSpacing();
        // The negative height means all the space but one row, which is left for the clear button.
        ImGui::BeginChild("scroll", {0, -buttonRow});
        ImGuiListClipper clipper;  // only the lines in view are laid out
        clipper.Begin(static_cast<int>(entries.size()));
        while (clipper.Step()) {
            for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
                const ConsoleEntry& e = entries[i];
                ImGui::PushStyleColor(ImGuiCol_Text, ToImGui(e.color));
                // Takes both ends because a string_view need not end in a null; a percent sign in
                // a message is also printed as it is.
                ImGui::TextUnformatted(e.message.data(), e.message.data() + e.message.size());
                if (!e.stackTrace.empty()) {
                    ImGui::SameLine(0, 0);
                    ImGui::TextUnformatted("  ");
                    ImGui::SameLine(0, 0);
                    ImGui::TextUnformatted(e.stackTrace.data(), e.stackTrace.data() + e.stackTrace.size());
                }
                ImGui::PopStyleColor();
            }
        }
        ImGui::EndChild();
        cleared = ImGui::Button(layout.clearLabel.c_str());
        // The "%s" keeps percent signs in the tooltip from being read as formats.
        if (ImGui::IsItemHovered() && !layout.clearTooltip.empty()) ImGui::SetTooltip("%s", layout.clearTooltip.c_str());
        const ImVec2 pos = ImGui::GetWindowPos();
        const ImVec2 size = ImGui::GetWindowSize();
        layout.windowRect = {pos.x, pos.y, size.x, size.y};
        layout.titleBarHeight = ImGui::GetFrameHeight();
    }
    // Due whatever Begin returned, so it stands outside the if.
    ImGui::End();
    ImGui::Render();

    // Registers once per showing, and again when the current renderer is a different one.
    if (renderer && (!m_shown || m_gui->renderer != renderer)) {
        if (m_gui->renderer == renderer && m_overlay) renderer->RemoveOverlay(m_overlay);
        m_overlay = renderer->AddOverlay(kTopmost, [this](Renderer&) { DrawOverlay(); });
        m_gui->renderer = renderer;
    }
    m_shown = true;
    m_lastVertices = ImGui::GetDrawData() ? ImGui::GetDrawData()->TotalVtxCount : 0;
    return cleared;
}

void ConsoleWindow::Hide() {
    // If another renderer is current, the stored pointer is only compared, never followed.
    if (m_gui && m_gui->renderer && m_overlay && Renderer::Current() == m_gui->renderer)
        m_gui->renderer->RemoveOverlay(m_overlay);
    m_overlay = 0;
    // Null makes the next Draw register a new overlay.
    if (m_gui) m_gui->renderer = nullptr;
    m_shown = false;
}

// ImGui's lists are top-left with the atlas's v from its top; our renderer is bottom-left.
void ConsoleWindow::DrawOverlay() {
    if (!m_shown || !m_gui) return;
    // Another ImGui context may have become current since Draw.
    ImGui::SetCurrentContext(m_gui->context);
    const ImDrawData* data = ImGui::GetDrawData();
    Renderer* renderer = m_gui->renderer;
    if (!data || !renderer) return;
    const float h = static_cast<float>(renderer->TargetHeight());
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        auto& vertices = m_gui->vertices;
        vertices.resize(list->VtxBuffer.Size);
        for (int i = 0; i < list->VtxBuffer.Size; ++i) {
            const ImDrawVert& v = list->VtxBuffer[i];
            // The cast keeps the low 8 bits, which drops the channels above the wanted one.
            Color32 c{static_cast<uint8_t>(v.col >> IM_COL32_R_SHIFT), static_cast<uint8_t>(v.col >> IM_COL32_G_SHIFT),
                      static_cast<uint8_t>(v.col >> IM_COL32_B_SHIFT), static_cast<uint8_t>(v.col >> IM_COL32_A_SHIFT)};
            vertices[i] = {{v.pos.x, h - v.pos.y}, c, {v.uv.x, 1.0f - v.uv.y}};
        }
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback || cmd.ElemCount == 0) continue;
            const ImVec4 clip = cmd.ClipRect;
            // ClipRect holds two corners from the top left, so its bottom edge gives our y. With h
            // 960, the clip (10, 20, 210, 120) becomes x 10, y 840, width 200, height 100.
            const RectI rect{static_cast<int>(clip.x), static_cast<int>(h - clip.w),
                             static_cast<int>(clip.z - clip.x), static_cast<int>(clip.w - clip.y)};
            if (rect.Empty()) continue;
            auto& indices = m_gui->indices;
            indices.resize(cmd.ElemCount);
            // A command's indices count from its VtxOffset; adding it makes them fit the whole
            // vertex array of the list.
            for (unsigned i = 0; i < cmd.ElemCount; ++i)
                indices[i] = static_cast<int>(list->IdxBuffer[cmd.IdxOffset + i] + cmd.VtxOffset);
            renderer->PushClipRect(rect);
            renderer->DrawGeometry(static_cast<const Texture*>(cmd.TextureId), vertices, indices);
            renderer->PopClipRect();
        }
    }
}

}  // namespace qv

/*
 * Asks a grown-up to tap number keys in the order spelled out in words, and reports the result to
 * parent_gate. OnEnable draws a new task, OnKey checks each tap against the next number due, and
 * every answer ends in Finish. The m_finishing flag marks the request as settled, so late taps and
 * OnDisable leave it alone.
 */
#include "screens/UILock.h"

#include <string>

#include "platform/app/Application.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "screens/ParentGate.h"
#include "screens/PopIn.h"
#include "screens/ScreenButtons.h"
#include "ui/LanguageText.h"

namespace qv {

namespace {

constexpr const char* kScreen = "UILock";
RandomSource* g_random = nullptr;

// The application's source is used unless UseRandomSource has set another; passing null there goes
// back to it.
RandomSource& TaskRandom() { return g_random ? *g_random : Application::Current()->Random(); }

std::string KeyPath(int slot) { return "Keys/key" + std::to_string(slot); }
std::string WordPath(int index) { return "Words/word" + std::to_string(index); }

/// A word already tapped fades, so the grown-up sees how far they are.
constexpr float kDoneAlpha = 0.35f;

}  // namespace

// The word keeps its own colour and changes only in alpha, while the chip behind it is set to
// white with the same alpha.
void UILock::SetWordDone(int index, bool done) {
    const float alpha = done ? kDoneAlpha : 1.0f;
    if (LanguageText* word = words[static_cast<size_t>(index)].Get()) {
        Color c = word->GetColor();
        c.a = alpha;
        word->SetColor(c);
    }
    if (UiImage* chip = chips[static_cast<size_t>(index)].Get()) chip->SetColor({1, 1, 1, alpha});
}

void UILock::UseRandomSource(RandomSource* source) { g_random = source; }

void UILock::Awake() {
    CurrentUIType().UIForm_Type = UIFormType::PopUp;
    CurrentUIType().UIForm_Show = UIShowMode::ReverseChange;
    CurrentUIType().UIForm_Lucency = UILucency::Translucence;
    Node* root = GetNode();
    btn_close = WireButton(root, kScreen, "btn_close", [this] { OnClose(); });
    for (int slot = 0; slot < LockTask::kKeys; ++slot) {
        const auto at = static_cast<size_t>(slot);
        // `slot` is captured by value, so each key's handler keeps its own number after the loop
        // has moved on.
        keys[at] = WireButton(root, kScreen, KeyPath(slot), [this, slot] { OnKey(slot); });
        digits[at] = FindScreenWidget<Text>(root, kScreen, KeyPath(slot) + "/Text");
    }
    for (int i = 0; i < LockTask::kLength; ++i) {
        const auto at = static_cast<size_t>(i);
        chips[at] = FindScreenWidget<UiImage>(root, kScreen, WordPath(i));
        words[at] = FindScreenWidget<LanguageText>(root, kScreen, WordPath(i) + "/Text");
    }
}

void UILock::OnEnable() {
    // Every showing asks something new, never what the last one asked.
    m_task = m_tasks.Next(TaskRandom());
    m_progress = 0;
    // Without this reset, a second showing would ignore every tap, since the last answer left the
    // flag set.
    m_finishing = false;
    ShowTask();
    PopIn(GetNode());
    parent_gate::Shown();
}

void UILock::OnDisable() {
    // Closed by an answer, the request is already settled; otherwise nobody will answer it.
    if (!m_finishing) parent_gate::Forget();
}

void UILock::ShowTask() {
    for (size_t slot = 0; slot < keys.size(); ++slot) {
        // OnKey switches off each key that was tapped correctly, so all are switched on again for
        // the new task.
        if (Button* key = keys[slot].Get()) key->m_Interactable = true;
        if (Text* digit = digits[slot].Get()) digit->SetText(std::to_string(m_task.keys[slot]));
    }
    for (int i = 0; i < LockTask::kLength; ++i) {
        if (LanguageText* word = words[static_cast<size_t>(i)].Get())
            word->SetKey(LockNumberKey(m_task.sequence[static_cast<size_t>(i)]));
        SetWordDone(i, false);
    }
}

void UILock::OnKey(int slot) {
    if (m_finishing || slot < 0 || slot >= LockTask::kKeys) return;
    // Compares the number on the key, not its slot. If the sequence begins 7, 2, the first tap
    // must be on whichever key shows 7. m_progress stays within the sequence because reaching
    // kLength sets m_finishing.
    if (m_task.keys[static_cast<size_t>(slot)] != m_task.sequence[static_cast<size_t>(m_progress)]) {
        // A wrong key: no scolding, no waiting; the gate simply closes.
        Finish(false);
        return;
    }
    if (Button* key = keys[static_cast<size_t>(slot)].Get()) key->m_Interactable = false;
    SetWordDone(m_progress, true);
    if (++m_progress == LockTask::kLength) Finish(true);
}

void UILock::OnClose() {
    if (!m_finishing) Finish(false);
}

// The flag is set first, because closing the panel leads to OnDisable, which would otherwise drop
// the request. The answer is taken out into a local and called last, after the close message, so
// it runs without needing anything from this panel.
void UILock::Finish(bool passed) {
    m_finishing = true;
    std::function<void()> answer = parent_gate::Settle(passed);
    APP().SendMessage(Global::Colse_UIPanel, PanelName());
    if (answer) answer();
}

}  // namespace qv

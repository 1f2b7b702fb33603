#pragma once
// UILock: the child lock's gate, a popup over whatever asked for it (template "UILock"). It shows
// an "ask a grown-up" picture, a task written in words (LockTask: three numbers to tap in order)
// and nine big keys with the digits shuffled. The right keys in the right order pass the gate; a
// wrong key or the close button closes it quietly, and the next showing asks something new.
// PassParentGate opens it and hears its answer; see ParentGate.h.

#include <array>

#include "platform/scene/Object.h"
#include "screens/LockTask.h"
#include "ui/UIPanel.h"

namespace qv {

class Button;
class LanguageText;
class RandomSource;
class Text;
class UiImage;

class UILock : public UIPanel {
public:
    Ref<Button> btn_close;
    std::array<Ref<Button>, LockTask::kKeys> keys;
    std::array<Ref<Text>, LockTask::kKeys> digits;
    std::array<Ref<UiImage>, LockTask::kLength> chips;
    std::array<Ref<LanguageText>, LockTask::kLength> words;

    /// Where the tasks are drawn from; null (the default) is the application's random source.
    /// Process-wide, so a test can fix it before the gate is first made.
    static void UseRandomSource(RandomSource* source);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// A key was tapped: `slot` 0..8, left to right, top to bottom.
    void OnKey(int slot);
    void OnClose();

    /// The task on screen now.
    const LockTask& Task() const { return m_task; }
    /// How many numbers of the task have been tapped right so far.
    int Progress() const { return m_progress; }

private:
    void ShowTask();
    void SetWordDone(int index, bool done);
    void Finish(bool passed);

    LockTaskMaker m_tasks;
    LockTask m_task;
    int m_progress = 0;
    bool m_finishing = false;
};

}  // namespace qv

#pragma once
// Recorder: a test component that writes each step it receives to a shared event list, so a
// test can compare the exact order of steps with what it expects.

#include <string>
#include <vector>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"

namespace qv::test {

inline std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

class Recorder : public Component {
public:
    std::string m_Label = "r";
    int m_Counter = 0;
    Ref<Node> m_Target;
    Ref<Recorder> m_Peer;
    bool m_RecordFrames = false;  ///< also record Update/LateUpdate/FixedUpdate

    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void Update() override {
        if (m_RecordFrames) Record("Update");
    }
    void LateUpdate() override {
        if (m_RecordFrames) Record("LateUpdate");
    }
    void FixedUpdate() override {
        if (m_RecordFrames) Record("FixedUpdate");
    }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }

    void Record(const std::string& step) { Events().push_back(m_Label + "." + step); }

    static void Register() {
        ComponentRegistry::Instance().Register<Recorder>(
            "Recorder", "Component",
            {Field("m_Label", &Recorder::m_Label), Field("m_Counter", &Recorder::m_Counter),
             Field("m_Target", &Recorder::m_Target), Field("m_Peer", &Recorder::m_Peer),
             Field("m_RecordFrames", &Recorder::m_RecordFrames)});
    }
};

/// Adds a recorder with a label to a node.
inline Recorder* AddRecorder(Node* node, const std::string& label) {
    auto r = std::make_unique<Recorder>();
    r->m_Label = label;
    return static_cast<Recorder*>(node->AddComponent(std::move(r)));
}

}  // namespace qv::test

#pragma once
// HeightCalibrate: the height probe. A thin, screen-wide trigger is dropped from above the
// screen every 0.65 s of game time; it falls until it touches the ground or a landed block,
// stops there and reports its position (RefreshHeight). The tower is measured, not computed.

#include <mutex>

#include "core/hub/Base.h"
#include "core/hub/ICommand.h"
#include "platform/physics/Collision2D.h"
#include "platform/scene/Object.h"

namespace qv {

class BoxCollider2D;
class Rigidbody2D;

class HeightCalibrate : public Base, public ICommand, public ITriggerHandler2D {
public:
    /// Seconds of game time between releases.
    static constexpr float kRhythm = 0.65f;
    /// Where a measurement cut short reports (below any ground, so it shows 0).
    static constexpr float kCutShort = -5.715624f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerStay2D(Collider2D& other) override;
    void Execute(IMessage& message) override;

    /// `section`: distance from the screen centre to the ground.
    void Initialize(float section);
    void Measure();
    void ShowHeight(float p);

    bool CanMeasure() const { return canMeasure; }
    bool Checking() const { return check; }

    bool m_Portrait = true;
    float m_Section = 0;
    float yHeight = kCutShort;

private:
    static const std::vector<std::string>& Messages();
    float Reading() const;

    Ref<BoxCollider2D> m_Box;
    Ref<Rigidbody2D> m_Rigidbody;
    float quaternion = 0;
    std::mutex locker;
    bool canMeasure = false;
    bool check = false;
    bool m_registered = false;
};

}  // namespace qv

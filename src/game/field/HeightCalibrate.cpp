/*
 * Runs the measuring cycle of the height probe. A repeating timer started on enable calls Measure,
 * which puts the probe at its start and lets it drop; the trigger callbacks end the fall through
 * ShowHeight, which sends the reading on. The flag check is true from release to report, so it
 * both blocks a second release and lets one report through. canMeasure only decides whether the
 * timer starts new drops.
 */
#include "game/field/HeightCalibrate.h"

#include <cmath>
#include <exception>

#include "core/hub/GameField.h"
#include "core/hub/UnownedCommand.h"
#include "platform/app/Log.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/scene/Node.h"

namespace qv {
namespace {

bool Counts(const Collider2D& other) {
    const Node* node = other.GetNode();
    return node && (node->CompareTag("Ground") || node->CompareTag("Block"));
}

}  // namespace

const std::vector<std::string>& HeightCalibrate::Messages() {
    static const std::vector<std::string> kNames = {GameField::Gameover, GameField::Restart, GameField::CoundDown_End,
                                                    GameField::CoundDown_Start, GameField::HeightCalibrate};
    return kNames;
}

void HeightCalibrate::Awake() {
    quaternion = GetNode()->LocalRotation();
    m_Rigidbody = GetComponent<Rigidbody2D>();
    m_Box = GetComponent<BoxCollider2D>();
    // A box wider than 2 is read along y, a narrower one or none along x.
    m_Portrait = m_Box && m_Box->Size().x > 2;
    yHeight = kCutShort;
}

void HeightCalibrate::Initialize(float section) {
    m_Section = std::fabs(section);
    canMeasure = true;
}

void HeightCalibrate::OnEnable() {
    if (!m_registered) APP().RegisterCommand(UnownedCommand(this), Messages());
    m_registered = true;
    canMeasure = true;
    InvokeRepeating("startMeasure", [this] {
        if (canMeasure) Measure();
    }, 0, kRhythm);
}

void HeightCalibrate::OnDisable() {
    canMeasure = false;
    CancelInvoke("startMeasure");
    if (m_registered) APP().RemoveCommand(this, Messages());
    m_registered = false;
}

void HeightCalibrate::Measure() {
    if (check) return;
    check = true;
    if (!m_Box || m_Section == 0) return;
    const float z = GetNode()->Position().z;
    const Vec3 start = m_Portrait ? Vec3{0, 10, z} : Vec3{m_Section + 0.5f, 0, z};
    GetNode()->SetPosition(start);
    GetNode()->SetLocalRotation(quaternion);
    // The body is moved along with the node and starts from rest, and gravity goes back to 1
    // because ShowHeight left it at 0.
    if (m_Rigidbody) {
        m_Rigidbody->SetPosition({start.x, start.y});
        m_Rigidbody->SetRotation(GetNode()->Rotation());
        m_Rigidbody->SetVelocity({0, 0});
        m_Rigidbody->SetGravityScale(1);
    }
}

float HeightCalibrate::Reading() const {
    const Vec3 p = GetNode()->Position();
    return m_Portrait ? p.y : p.x;
}

void HeightCalibrate::OnTriggerEnter2D(Collider2D& other) {
    if (Counts(other)) ShowHeight(Reading());
}

void HeightCalibrate::OnTriggerStay2D(Collider2D& other) {
    if (!other.GetNode() || !other.GetNode()->CompareTag("Block")) return;
    // A tower taller than the release point: the probe starts inside the top block.
    const float p = Reading();
    // With a section of 5, a reading above 4.9 counts; lower contacts are left to
    // OnTriggerEnter2D.
    if (static_cast<double>(p) + 0.1 > static_cast<double>(m_Section)) ShowHeight(p);
}

void HeightCalibrate::ShowHeight(float p) {
    {
        std::lock_guard<std::mutex> lock(locker);
        // Of several contacts in one fall only the first reports; the others find check already
        // false.
        if (!check) return;
        check = false;
        if (m_Rigidbody) {
            m_Rigidbody->SetGravityScale(0);
            m_Rigidbody->SetVelocity({0, 0});
        }
    }
    // Sent after the lock is released, since a listener that led back into ShowHeight would block
    // on the non-recursive mutex.
    APP().SendMessage(GameField::RefreshHeight, p);
}

void HeightCalibrate::Execute(IMessage& message) {
    try {
        if (!GetNode() || !GetNode()->ActiveInHierarchy()) return;
        const std::string& name = message.Name();
        if (name == GameField::Restart) {
            canMeasure = true;
            ShowHeight(yHeight);
        } else if (name == GameField::Gameover) {
            canMeasure = false;
            // Cuts a fall short, reporting yHeight; when none is under way, ShowHeight sends
            // nothing.
            ShowHeight(yHeight);
        } else if (name == GameField::CoundDown_Start || name == GameField::CoundDown_End) {
            // Only new drops stop; a probe already falling still reports.
            canMeasure = false;
        }
    } catch (const std::exception& e) {
        Log::Error(std::string("HeightCalibrate---Execute---=") + e.what());
    }
}

}  // namespace qv

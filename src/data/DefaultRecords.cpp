/*
 * Builds new-player records from the record types' own member defaults; only the user's ID depends
 * on the running application.
 */
#include "data/DefaultRecords.h"

#include "platform/app/Application.h"

namespace qv {

SystemSetting DefaultSystemSetting() { return SystemSetting{}; }

GameData DefaultGameData() { return GameData{}; }

UserData DefaultUserData() {
    UserData user;
    if (const Application* app = Application::Current()) user.userID = app->DeviceId();
    return user;
}

}  // namespace qv

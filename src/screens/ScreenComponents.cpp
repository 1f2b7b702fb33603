/*
 * Fills the component registry with the screen classes, tying each to the string that names it and
 * to the base type given as second template argument. The strings are written out by hand, so
 * renaming a class does not change its registered name. They have to agree with the names other
 * code passes, such as the "UIGender" that UIAdvert opens. A new screen needs its header included
 * and a line in the function below.
 */
#include "screens/ScreenComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "screens/UIAdvert.h"
#include "screens/UIAge.h"
#include "screens/UIBuildInfo.h"
#include "screens/UIShare.h"
#include "screens/UIFreeResult.h"
#include "screens/UIGame.h"
#include "screens/UIGender.h"
#include "screens/UIHome.h"
#include "screens/UILevelResult.h"
#include "screens/UILoadGame.h"
#include "screens/UILevel.h"
#include "screens/UILoading.h"
#include "screens/UILock.h"
#include "screens/UIMap.h"
#include "screens/UIPointer.h"
#include "screens/UIProgress.h"
#include "screens/UISetting.h"
#include "screens/UIStart.h"
#include "screens/UIUserInfo.h"
#include "screens/tutorial/GuideMask.h"

namespace qv {

void RegisterScreenComponents() {
    auto& registry = ComponentRegistry::Instance();
    registry.Register<UILoading, UIPanel>("UILoading");
    registry.Register<UIHome, UIPanel>("UIHome");
    registry.Register<UIStart, UIPanel>("UIStart");
    registry.Register<UILoadGame, UIPanel>("UILoadGame");
    registry.Register<UIGender, UIPanel>("UIGender");
    registry.Register<UIAge, UIPanel>("UIAge");
    registry.Register<UIGame, UIPanel>("UIGame");
    registry.Register<UIFreeResult, UIPanel>("UIFreeResult");
    registry.Register<UILevelResult, UIPanel>("UILevelResult");
    registry.Register<UIProgress, UIPanel>("UIProgress");
    registry.Register<UILevel, UIPanel>("UILevel");
    registry.Register<UIMap, UIPanel>("UIMap");
    registry.Register<UIBuildInfo, UIPanel>("UIBuildInfo");
    registry.Register<UISetting, UIPanel>("UISetting");
    registry.Register<UIUserInfo, UIPanel>("UIUserInfo");
    registry.Register<UIAdvert, UIPanel>("UIAdvert");
    // The base differs from the lines around it: this one is registered as a MeshGraphic, not as a
    // UIPanel.
    registry.Register<GuideMask, MeshGraphic>("GuideMask");
    registry.Register<UILock, UIPanel>("UILock");
    registry.Register<UIShare, UIPanel>("UIShare");
    registry.Register<UIShare_NoInfo, UIPanel>("UIShare_NoInfo");
    // The field entry binds the name "target" to the member, so the string can stay as it is if
    // the member is ever renamed.
    registry.Register<UIPointer, Component>("UIPointer", {Field("target", &UIPointer::target)});
}

}  // namespace qv

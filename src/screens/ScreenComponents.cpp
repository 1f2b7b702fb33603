#include "screens/ScreenComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "screens/UIAge.h"
#include "screens/UIBuildInfo.h"
#include "screens/UIFreeResult.h"
#include "screens/UIGame.h"
#include "screens/UIGender.h"
#include "screens/UIHome.h"
#include "screens/UILevelResult.h"
#include "screens/UILoadGame.h"
#include "screens/UILevel.h"
#include "screens/UILoading.h"
#include "screens/UIMap.h"
#include "screens/UIPointer.h"
#include "screens/UIProgress.h"
#include "screens/UIStart.h"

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
    registry.Register<UIPointer, Component>("UIPointer", {Field("target", &UIPointer::target)});
}

}  // namespace qv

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
    registry.Register<UILoading>("UILoading", "UIPanel");
    registry.Register<UIHome>("UIHome", "UIPanel");
    registry.Register<UIStart>("UIStart", "UIPanel");
    registry.Register<UILoadGame>("UILoadGame", "UIPanel");
    registry.Register<UIGender>("UIGender", "UIPanel");
    registry.Register<UIAge>("UIAge", "UIPanel");
    registry.Register<UIGame>("UIGame", "UIPanel");
    registry.Register<UIFreeResult>("UIFreeResult", "UIPanel");
    registry.Register<UILevelResult>("UILevelResult", "UIPanel");
    registry.Register<UIProgress>("UIProgress", "UIPanel");
    registry.Register<UILevel>("UILevel", "UIPanel");
    registry.Register<UIMap>("UIMap", "UIPanel");
    registry.Register<UIBuildInfo>("UIBuildInfo", "UIPanel");
    registry.Register<UISetting>("UISetting", "UIPanel");
    registry.Register<UIUserInfo>("UIUserInfo", "UIPanel");
    registry.Register<UIAdvert>("UIAdvert", "UIPanel");
    registry.Register<GuideMask>("GuideMask", "MeshGraphic");
    registry.Register<UILock>("UILock", "UIPanel");
    registry.Register<UIShare>("UIShare", "UIPanel");
    registry.Register<UIShare_NoInfo>("UIShare_NoInfo", "UIPanel");
    registry.Register<UIPointer>("UIPointer", "Component", {Field("target", &UIPointer::target)});
}

}  // namespace qv

/*
 * Enters the panel system's classes in the component registry, each under a string name with its
 * base type and, where a template may set them, its fields.
 */
#include "ui/PanelComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "ui/LanguageText.h"
#include "ui/PanelManager.h"
#include "ui/UIMask.h"
#include "ui/UIPanel.h"

namespace qv {

void RegisterPanelComponents() {
    auto& registry = ComponentRegistry::Instance();
    registry.Register<PanelManager, Manager>("PanelManager");
    registry.Register<UIPanel, View>("UIPanel");
    registry.Register<UIMask, Base>("UIMask",
                              {Field("lucency", &UIMask::lucency), Field("translucence", &UIMask::translucence),
                               Field("imPenetrable", &UIMask::imPenetrable)});
    // Templates refer to fields by these strings, so a renamed member must keep its string.
    registry.Register<LanguageText, Text>("LanguageText",
                                    {Field("m_Key", &LanguageText::m_Key),
                                     Field("m_ChangeFont", &LanguageText::m_ChangeFont)});
}

}  // namespace qv

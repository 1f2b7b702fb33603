// PanelManager: acquiring a panel's template and making the panel from it.
#include <exception>

#include "data/ConfigManager.h"
#include "data/ResourceManager.h"
#include "platform/app/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/ui/RectTransform.h"
#include "ui/PanelManager.h"
#include "ui/UIPanel.h"

namespace qv {

void PanelManager::SyncAcquirePanel(const std::string& type, const std::string& path, const std::string& name,
                                    ResourcePath resources) {
    Template found = SyncLoadPanel ? SyncLoadPanel(path, name, resources) : SyncLoad(path, name, resources);
    // Start-up leaves every template of the "panel" package in the cache under its own name.
    if (!found) found = ConfigManager::Current().GetClassT<Node>(name);
    if (!found) {
        Log::Error(Who() + ".SyncShowPanel: Path : " + path + " Name : " + name + " resource load failed.");
        return;
    }
    InstantiateTemplate(type, found);
}

void PanelManager::AsyncAcquirePanel(const std::string& type, const std::string& path, const std::string& name,
                                     ResourcePath resources) {
    // The answer may come on a later frame: only a manager still alive takes it.
    Ref<PanelManager> self(this);
    auto make = [self, type, path, name](Template found) {
        PanelManager* manager = self.Get();
        if (!manager) return;
        if (!found) {
            Log::Error(manager->Who() + ".AsyncAcquirePanel: Path : " + path + " Name : " + name +
                       " resource load failed.");
            return;
        }
        // Opened twice before the first answer came: the panel exists by now.
        if (UIPanel* cached = manager->CachedPanel(name)) {
            manager->Show(name, cached);
            return;
        }
        manager->InstantiateTemplate(type, found);
    };
    if (Template cached = ConfigManager::Current().GetClassT<Node>(name)) {
        make(cached);
        return;
    }
    if (AsyncLoadPanel)
        AsyncLoadPanel(path, name, resources, make);
    else
        AsyncLoad(path, name, resources, make);
}

UIPanel* PanelManager::InstantiateTemplate(const std::string& type, const Template& panelTemplate) {
    if (!panelTemplate) {
        Log::Error(Who() + ".InstantiateTemplate: Type " + type + " : the template is empty.");
        return nullptr;
    }
    Scene* scene = GetScene();
    if (!scene) {
        Log::Error(Who() + ".InstantiateTemplate: no scene is running for " + panelTemplate->Name() + ".");
        return nullptr;
    }
    std::unique_ptr<Component> made = ComponentRegistry::Instance().Create(type);
    if (!dynamic_cast<UIPanel*>(made.get())) {
        Log::Error(Who() + ".InstantiateTemplate: Type " + type + " cannot be made into a panel.");
        return nullptr;
    }
    Node* instance = scene->Instantiate(*panelTemplate);
    instance->SetName(panelTemplate->Name());
    // Active while the panel is attached, so its creation step sets its UIType now (a template
    // saved inactive would otherwise wake only when first displayed, on the wrong layer).
    instance->SetActive(true);
    auto* panel = static_cast<UIPanel*>(instance->AddComponent(std::move(made)));

    const std::string& name = instance->Name();
    Erase(cachePanel, name);
    cachePanel.emplace_back(name, panel);

    if (Node* layer = LayerNode(panel->CurrentUIType().UIForm_Type)) instance->SetParent(layer, false);
    instance->SetLocalScale({1, 1, 1});
    instance->SetLocalPosition({0, 0, 0});
    RectTransform::Ensure(*instance).FillParent();

    Show(name, panel);
    return panel;
}

PanelManager::Template PanelManager::SyncLoad(const std::string& path, const std::string& name,
                                              ResourcePath resources) {
    auto* loader = GetManager<ResourceManager>();
    if (!loader) return nullptr;
    return loader->LoadSync<Node>(path, name, resources);
}

void PanelManager::AsyncLoad(const std::string& path, const std::string& name, ResourcePath resources,
                             std::function<void(Template)> action) {
    auto* loader = GetManager<ResourceManager>();
    if (!loader) {
        if (action) action(nullptr);
        return;
    }
    loader->LoadAsync<Node>(path, name, std::move(action), resources);
}

}  // namespace qv

/*
 * Fills the shared component registry with the interface's types, each under a string name with
 * its base class and a table that ties field names to public data members. Values that arrive
 * through these member pointers bypass the setters, so no clamping, notification or look-up
 * happens at that moment; the widgets make up for it later, when they read, draw or update. Each
 * base that is itself registered here comes before the types derived from it, and a derived type
 * lists only the fields it adds.
 */
#include "platform/ui/UiComponents.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/MeshGraphic.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace qv {

void RegisterUiComponents() {
    // Must stay a reference: the registrations have to land in the shared instance, not in a copy
    // of it.
    auto& r = ComponentRegistry::Instance();
    // The strings are separate from the C++ member names, so renaming a member does not rename its
    // field; changing a string does, and breaks templates that use the old one. For a rectangle
    // that serves as a slider's fill or handle, Slider::UpdateVisuals overwrites the anchors along
    // the slider's axis, whatever was set here.
    r.Register<RectTransform, Component>("RectTransform",
                              {Field("m_AnchorMin", &RectTransform::m_AnchorMin),
                               Field("m_AnchorMax", &RectTransform::m_AnchorMax),
                               Field("m_AnchoredPosition", &RectTransform::m_AnchoredPosition),
                               Field("m_SizeDelta", &RectTransform::m_SizeDelta),
                               Field("m_Pivot", &RectTransform::m_Pivot)});
    r.Register<Canvas, Component>("Canvas",
                       {Field("m_SortingOrder", &Canvas::m_SortingOrder), Field("m_HitTested", &Canvas::m_HitTested),
                        Field("m_WorldCamera", &Canvas::m_WorldCamera)});
    r.Register<CanvasScaler, Component>("CanvasScaler",
                             {Field("m_UiScaleMode", &CanvasScaler::m_UiScaleMode),
                              Field("m_ReferenceResolution", &CanvasScaler::m_ReferenceResolution),
                              Field("m_MatchWidthOrHeight", &CanvasScaler::m_MatchWidthOrHeight),
                              Field("m_ScaleFactor", &CanvasScaler::m_ScaleFactor)});
    // m_Alpha may hold a number outside 0..1; DrawNode clamps it while drawing, so 1.5 counts as
    // 1. With m_IgnoreParentGroups set, the alpha gathered from the groups above is dropped and
    // starts again from 1.
    r.Register<CanvasGroup, Component>("CanvasGroup",
                            {Field("m_Alpha", &CanvasGroup::m_Alpha), Field("m_Interactable", &CanvasGroup::m_Interactable),
                             Field("m_BlocksRaycasts", &CanvasGroup::m_BlocksRaycasts),
                             Field("m_IgnoreParentGroups", &CanvasGroup::m_IgnoreParentGroups)});
    // Registered without a field list: drawing takes the clip from the rectangle of the mask's own
    // node, so size and place are set on the RectTransform.
    r.Register<RectMask2D, Component>("RectMask2D");

    r.Register<Graphic, Component>("Graphic",
                        {Field("m_Color", &Graphic::m_Color), Field("m_RaycastTarget", &Graphic::m_RaycastTarget)});
    // The one type here whose registered name differs from its class: templates say "Image", the
    // class is UiImage. A name written into m_Sprite is looked up at the next use, because Resolve
    // compares it with the name it resolved last. An m_FillAmount outside 0..1 is clamped when the
    // mesh is built.
    r.Register<UiImage, Graphic>("Image",
                      {Field("m_Sprite", &UiImage::m_Sprite), Field("m_Type", &UiImage::m_Type),
                       Field("m_FillMethod", &UiImage::m_FillMethod), Field("m_FillOrigin", &UiImage::m_FillOrigin),
                       Field("m_FillAmount", &UiImage::m_FillAmount), Field("m_PreserveAspect", &UiImage::m_PreserveAspect)});
    // The caret, the UTF-8 check results and the remembered pixel sizes are left out, since they
    // are working state and not settings. The colour is the m_Color of Graphic, which the Text
    // constructor has already set to kDefaultColor.
    r.Register<Text, Graphic>("Text",
                     {Field("m_Text", &Text::m_Text), Field("m_Font", &Text::m_Font),
                      Field("m_FontSize", &Text::m_FontSize), Field("m_Alignment", &Text::m_Alignment),
                      Field("m_HorizontalOverflow", &Text::m_HorizontalOverflow),
                      Field("m_VerticalOverflow", &Text::m_VerticalOverflow),
                      Field("m_LineSpacing", &Text::m_LineSpacing)});
    r.Register<MeshGraphic, Graphic>("MeshGraphic");

    // Holds the settings that pressable widgets share, so the types below with Selectable as their
    // base do not list them again. Whether the pointer is down or inside and whether the widget is
    // selected are protected run-time state and have no field.
    r.Register<Selectable, Component>("Selectable",
                           {Field("m_Interactable", &Selectable::m_Interactable),
                            Field("m_TargetGraphic", &Selectable::m_TargetGraphic),
                            Field("m_Transition", &Selectable::m_Transition),
                            Field("m_NormalColor", &Selectable::m_NormalColor),
                            Field("m_HighlightedColor", &Selectable::m_HighlightedColor),
                            Field("m_PressedColor", &Selectable::m_PressedColor),
                            Field("m_SelectedColor", &Selectable::m_SelectedColor),
                            Field("m_DisabledColor", &Selectable::m_DisabledColor)});
    r.Register<Button, Selectable>("Button", {Field("m_PressScale", &Button::m_PressScale)});
    // m_Value is written as it stands, without running onValueChanged. A value of 7 with limits 0
    // and 1 stays 7 in the member, but Value returns 1 and the handle is placed at the end of the
    // track. Since the value is clamped on reading, it does not matter whether the limits are
    // written before or after it.
    r.Register<Slider, Selectable>("Slider",
                       {Field("m_FillRect", &Slider::m_FillRect), Field("m_HandleRect", &Slider::m_HandleRect),
                        Field("m_Direction", &Slider::m_Direction), Field("m_MinValue", &Slider::m_MinValue),
                        Field("m_MaxValue", &Slider::m_MaxValue), Field("m_WholeNumbers", &Slider::m_WholeNumbers),
                        Field("m_Value", &Slider::m_Value)});
    r.Register<Dropdown, Selectable>("Dropdown",
                         {Field("m_Template", &Dropdown::m_Template), Field("m_CaptionText", &Dropdown::m_CaptionText),
                          Field("m_CaptionImage", &Dropdown::m_CaptionImage), Field("m_ItemText", &Dropdown::m_ItemText),
                          Field("m_ItemImage", &Dropdown::m_ItemImage), Field("m_Value", &Dropdown::m_Value),
                          Field("m_Options", &Dropdown::m_Options)});
    r.Register<DropdownItem, Selectable>("DropdownItem");
    r.Register<DropdownBlocker, Component>("DropdownBlocker");
    // This m_Text belongs to the field itself and is a different member from the m_Text of the
    // Text that m_TextComponent refers to.
    r.Register<InputField, Selectable>("InputField",
                           {Field("m_TextComponent", &InputField::m_TextComponent),
                            Field("m_Placeholder", &InputField::m_Placeholder), Field("m_Text", &InputField::m_Text),
                            Field("m_CharacterLimit", &InputField::m_CharacterLimit),
                            Field("m_ContentType", &InputField::m_ContentType),
                            Field("m_LineType", &InputField::m_LineType), Field("m_ReadOnly", &InputField::m_ReadOnly)});
    // Built on Component and not on Selectable, so it has no tint or interactable settings.
    r.Register<ScrollRect, Component>("ScrollRect",
                           {Field("m_Content", &ScrollRect::m_Content), Field("m_Viewport", &ScrollRect::m_Viewport),
                            Field("m_Horizontal", &ScrollRect::m_Horizontal), Field("m_Vertical", &ScrollRect::m_Vertical),
                            Field("m_MovementType", &ScrollRect::m_MovementType),
                            Field("m_Elasticity", &ScrollRect::m_Elasticity), Field("m_Inertia", &ScrollRect::m_Inertia),
                            Field("m_DecelerationRate", &ScrollRect::m_DecelerationRate),
                            Field("m_ScrollSensitivity", &ScrollRect::m_ScrollSensitivity),
                            Field("m_ClipContent", &ScrollRect::m_ClipContent)});

    r.Register<LayoutGroup, Component>("LayoutGroup",
                            {Field("m_Padding", &LayoutGroup::m_Padding),
                             Field("m_ChildAlignment", &LayoutGroup::m_ChildAlignment)});
    // The shared middle layer of the horizontal and vertical groups. Both are registered below
    // without fields of their own, so a setting added to this list concerns the two of them.
    r.Register<HorizontalOrVerticalLayoutGroup, LayoutGroup>("HorizontalOrVerticalLayoutGroup",
        {Field("m_Spacing", &HorizontalOrVerticalLayoutGroup::m_Spacing),
         Field("m_ChildControlWidth", &HorizontalOrVerticalLayoutGroup::m_ChildControlWidth),
         Field("m_ChildControlHeight", &HorizontalOrVerticalLayoutGroup::m_ChildControlHeight),
         Field("m_ChildForceExpandWidth", &HorizontalOrVerticalLayoutGroup::m_ChildForceExpandWidth),
         Field("m_ChildForceExpandHeight", &HorizontalOrVerticalLayoutGroup::m_ChildForceExpandHeight),
         Field("m_ReverseArrangement", &HorizontalOrVerticalLayoutGroup::m_ReverseArrangement)});
    r.Register<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup>("HorizontalLayoutGroup");
    r.Register<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup>("VerticalLayoutGroup");
    // Its m_Spacing is its own member: the grid derives straight from LayoutGroup and shares only
    // the padding and child alignment with the row and column groups.
    r.Register<GridLayoutGroup, LayoutGroup>("GridLayoutGroup",
                                {Field("m_CellSize", &GridLayoutGroup::m_CellSize),
                                 Field("m_Spacing", &GridLayoutGroup::m_Spacing),
                                 Field("m_StartCorner", &GridLayoutGroup::m_StartCorner),
                                 Field("m_StartAxis", &GridLayoutGroup::m_StartAxis),
                                 Field("m_Constraint", &GridLayoutGroup::m_Constraint),
                                 Field("m_ConstraintCount", &GridLayoutGroup::m_ConstraintCount)});
    r.Register<ContentSizeFitter, Component>("ContentSizeFitter",
                                  {Field("m_HorizontalFit", &ContentSizeFitter::m_HorizontalFit),
                                   Field("m_VerticalFit", &ContentSizeFitter::m_VerticalFit)});
}

}  // namespace qv

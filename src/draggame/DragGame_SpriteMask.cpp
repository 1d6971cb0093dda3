/*
 * Switches sprites and texts between a clipped and an unclipped material as items leave a panel
 * and come back. Creation loads the materials and gives the clipped look to everything concerned
 * below this object. After that, two drag events, heard only while the component is enabled,
 * change one item at a time.
 */
#include "draggame/DragGame_SpriteMask.h"

#include "draggame/DragGame.h"
#include "draggame/DragGame_Child.h"
#include "platform/data/Resources.h"

namespace Quorvin {

using namespace dressup;

void DragGame_SpriteMask::OnCreate() {
    instance = this;
    matBase = Resources::Load<Material>("SpriteMask/MaskSprite_BASE");
    matChild = Resources::Load<Material>("SpriteMask/MaskSprite_CHILD");
    matDefault = Resources::Load<Material>("SpriteMask/DefaultShaaderMat");
    if (!spriteMaskBase) {
        // The first object with the name ends the walk, even if it has no sprite renderer;
        // InitMask then skips the mask sprite.
        sceneObject().WalkTree(true, [&](const SceneObject& o) {
            if (&o != &sceneObject() && o.name == "SpriteMaskBase") {
                spriteMaskBase = o.GetComponent<SpriteRenderer>();
                return false;
            }
            return true;
        });
    }
    // Has to come last, because it hands out the materials and the mask sprite obtained above.
    InitMask();
}

void DragGame_SpriteMask::OnEnable() {
    DragGame::OnDragStartedOnePar.Add(this, &DragGame_SpriteMask::DragGame_OnDragStartedOnePar);
    DragGame::OnDropWrongAndMoveBackCompleted.Add(this, &DragGame_SpriteMask::DragGame_OnDropWrongAndMoveBackCompleted);
}

void DragGame_SpriteMask::OnDisable() {
    DragGame::OnDragStartedOnePar.Remove(this, &DragGame_SpriteMask::DragGame_OnDragStartedOnePar);
    DragGame::OnDropWrongAndMoveBackCompleted.Remove(this, &DragGame_SpriteMask::DragGame_OnDropWrongAndMoveBackCompleted);
}

void DragGame_SpriteMask::InitMask() {
    if (spriteMaskBase) spriteMaskBase->material = matBase;
    for (DragGame_Child* item : GetComponentsInChildren<DragGame_Child>(true))
        for (SpriteRenderer* sr : item->GetComponentsInChildren<SpriteRenderer>(true)) sr->material = matChild;
    // Texts are gathered from the whole subtree, so a label outside any item gets the clipped
    // material too, unlike sprites.
    for (TextMesh* text : GetComponentsInChildren<TextMesh>(true)) text->material = matChild;
}

void DragGame_SpriteMask::DragGame_OnDragStartedOnePar(DragGame_Child* item) {
    if (item && item->isItemOnPanel) SetMat(item, matDefault);
}

// Runs once the way back is completed, so the item stays unclipped while it travels home.
void DragGame_SpriteMask::DragGame_OnDropWrongAndMoveBackCompleted(DragGame_Child* item) {
    if (item && item->isItemOnPanel) SetMat(item, matChild);
}

void DragGame_SpriteMask::SetMat(DragGame_Child* item, const Material* material) {
    for (SpriteRenderer* sr : item->GetComponentsInChildren<SpriteRenderer>(true)) sr->material = material;
    for (TextMesh* text : item->GetComponentsInChildren<TextMesh>(true)) text->material = material;
}

}  // namespace Quorvin

// The core of a recycling scroll view: a pool of cells made from one cell
// template; as the scroll position (in item units) changes, each pool slot
// shows the item that has come into its place, from 0 at one end of the view
// to 1 at the other. The pool only grows, to as many cells as the unit range
// needs; layouts allocate nothing once it has. `KeshScrollView<>` is the view
// without shared state.
#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/object/behaviour.h"
#include "platform/object/scene_object.h"
#include "ui/scroll/circular_index.h"
#include "ui/scroll/kesh_cell.h"

namespace Orrin::UI {

// A cell template without the cell component.
class MissingComponentException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

template <class TContext = NullContext>
class KeshScrollView : public engine::Behaviour {
 public:
  using CellType = KeshCell<TContext>;
  using CellLoadHandler = std::function<void(engine::SceneObject* cell, int index)>;
  using CellPositionHandler = std::function<void(engine::SceneObject* cell, float position)>;

  // Normalised distance between neighbouring cells (0.2: five slots).
  float cellInterval = 0.2f;
  // Normalised place of the item at the current position.
  float scrollOffset = 0.5f;
  bool loop = false;
  engine::Handle<engine::Transform> cellContainer;
  // A cell destroyed by someone else leaves its slot empty.
  std::vector<engine::Handle<CellType>> pool;
  bool initialized = false;
  float currentPosition = 0.0f;
  int ItemsSourceCount = 0;
  TContext Context;
  CellLoadHandler OnCellLoadHandler;
  CellPositionHandler OnCellPositionHandler;

  bool Loop() const { return loop; }
  void SetLoop(bool value) { loop = value; }

  virtual engine::SceneObject* CellPrefab() const = 0;
  virtual void Initialize() {}
  virtual void Relayout() { UpdatePosition(currentPosition, false); }
  virtual void Refresh() { UpdatePosition(currentPosition, true); }
  virtual void UpdatePosition(float position) { UpdatePosition(position, false); }

 protected:
  void UpdatePosition(float position, bool forceRefresh) {
    if (!initialized) {
      Initialize();
      initialized = true;
    }
    currentPosition = position;
    const float p = position - scrollOffset / cellInterval;
    const float first = std::ceil(p);
    const int firstIndex = static_cast<int>(first);
    const float firstPosition = (first - p) * cellInterval;
    if (firstPosition + static_cast<float>(pool.size()) * cellInterval < 1.0f) ResizePool(firstPosition);
    UpdateCells(firstPosition, firstIndex, forceRefresh);
  }

 private:
  void ResizePool(float firstPosition) {
    const int needed = static_cast<int>(std::ceil((1.0f - firstPosition) / cellInterval));
    const int add = needed - static_cast<int>(pool.size());
    engine::SceneObject* prefab = CellPrefab();
    for (int i = 0; i < add; ++i) {
      engine::SceneObject* made = engine::SceneObject::Instantiate(prefab, cellContainer.Get());
      CellType* cell = made ? made->GetComponent<CellType>() : nullptr;
      if (!cell) {
        if (made) engine::Object::Destroy(made);
        throw MissingComponentException("BrindleCell<" + std::string(TContext::kTypeName) +
                                        "> component not found in " + (prefab ? prefab->name() : "none") + ".");
      }
      cell->SetContext(&Context);
      cell->Initialize();
      cell->SetVisible(false);
      pool.emplace_back(cell);
    }
  }

  void UpdateCells(float firstPosition, int firstIndex, bool forceRefresh) {
    const int size = static_cast<int>(pool.size());
    for (int i = 0; i < size; ++i) {
      int index = firstIndex + i;
      const float place = firstPosition + static_cast<float>(i) * cellInterval;
      CellType* cell = pool[static_cast<size_t>(CircularIndex(index, size))].Get();
      if (!cell) continue;
      if (loop) index = CircularIndex(index, ItemsSourceCount);
      if (index < 0 || index >= ItemsSourceCount || place > 1.0f) {
        cell->SetVisible(false);
        continue;
      }
      if (forceRefresh || cell->Index != index || !cell->IsVisible()) {
        cell->Index = index;
        cell->SetVisible(true);
        cell->UpdateContent(index);
        if (OnCellLoadHandler) OnCellLoadHandler(cell->sceneObject(), index);
      }
      cell->UpdatePosition(place);
      if (OnCellPositionHandler) OnCellPositionHandler(cell->sceneObject(), place);
    }
  }
};

}  // namespace Orrin::UI

/*
 * Ties each component into its owner's list on construction and takes it out on destruction; the
 * loop that deletes the owned components ends only because of that.
 */
#include "component/Component.h"

#include <algorithm>
#include <stdexcept>

namespace rhymell {

TComponent::TComponent(TComponent* owner) : owner_(owner) {
  if (owner_) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
  // Each owned component takes itself out of components_ as it goes.
  while (!components_.empty()) delete components_.back();
  if (owner_) {
    // Erasing closes the gap, so the remaining siblings keep their creation order.
    auto& siblings = owner_->components_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  }
}

void TComponent::Loaded() {}

std::string TComponent::Property(std::string_view name) const {
  throw std::invalid_argument("unknown property '" + std::string(name) + "'");
}

void TComponent::SetProperty(std::string_view name, std::string) {
  throw std::invalid_argument("unknown property '" + std::string(name) + "'");
}

}  // namespace rhymell

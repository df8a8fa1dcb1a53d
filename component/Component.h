// The component base of the window library, reduced to what the program's
// components need: a component belongs to an owner and is released with it,
// and its properties can be read and written by name (as a stored window
// layout does). Standard C++ only.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rhymell {

class TComponent {
 public:
  // A non-null owner takes ownership: it deletes this component in its own
  // destructor. Deleting an owned component earlier removes it from its owner.
  explicit TComponent(TComponent* owner = nullptr);
  // Deletes the owned components, newest first, then leaves the owner.
  virtual ~TComponent();
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const noexcept { return owner_; }
  std::size_t ComponentCount() const noexcept { return components_.size(); }
  // The owned components in the order they were created.
  TComponent* Component(std::size_t index) const { return components_.at(index); }

  // Called after a stored layout has assigned its values; the base does nothing.
  virtual void Loaded();

  // Properties by name. The base has none: both raise std::invalid_argument
  // naming the property.
  virtual std::string Property(std::string_view name) const;
  virtual void SetProperty(std::string_view name, std::string value);

 private:
  TComponent* owner_;
  std::vector<TComponent*> components_;
};

}  // namespace rhymell

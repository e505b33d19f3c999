#pragma once

namespace sample {

/// Stands in for a class of the game module, and is compiled the same way.
class Stall {
 public:
  explicit Stall(int stock);
  virtual ~Stall();

  static int Tax();
  int Price(int count) const;
  virtual int Greeting() const;

  /// Calls the three from inside the module.
  int Total(int count) const;

  int stock;
};

}  // namespace sample

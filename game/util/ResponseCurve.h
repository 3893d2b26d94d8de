#pragma once

#include <vector>

// A keyframed curve: cubic Hermite segments between keys, holding the end values outside the keys.
class ResponseCurve {
 public:
  struct Key {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
  };

  ResponseCurve() = default;
  // Keys in any order; they are kept sorted by time.
  explicit ResponseCurve(std::vector<Key> keys);

  float Evaluate(float time) const;
  const std::vector<Key>& Keys() const { return keys_; }

 private:
  std::vector<Key> keys_;
};

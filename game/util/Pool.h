#pragma once

#include <functional>
#include <utility>
#include <vector>

// A stack of reusable objects: the last one stored is the first one reused. Nothing is made in
// advance; the reset action runs when an object is stored, the one-time action once on each new one.
template <class T>
class Pool {
 public:
  Pool(int initialBufferSize, std::function<T()> customCreationFunc = {}, std::function<void(T&)> ResetAction = {},
       std::function<void(T&)> OnetimeInitAction = {})
      : _customCreationFunc(std::move(customCreationFunc)),
        _resetAction(std::move(ResetAction)),
        _onetimeInitAction(std::move(OnetimeInitAction)) {
    if (initialBufferSize > 0) _objectStack.reserve(static_cast<size_t>(initialBufferSize));
  }

  T Create() {
    if (!_objectStack.empty()) {
      T reused = std::move(_objectStack.back());
      _objectStack.pop_back();
      return reused;
    }
    T made = _customCreationFunc ? _customCreationFunc() : T{};
    if (_onetimeInitAction) _onetimeInitAction(made);
    return made;
  }

  // The pool does not check for an object stored twice: it is then handed out twice.
  void Store(T obj) {
    if (_resetAction) _resetAction(obj);
    _objectStack.push_back(std::move(obj));
  }

  int GetSize() const { return static_cast<int>(_objectStack.size()); }

 private:
  std::function<T()> _customCreationFunc;
  std::vector<T> _objectStack;
  std::function<void(T&)> _resetAction;
  std::function<void(T&)> _onetimeInitAction;
};

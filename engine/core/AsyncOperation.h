#pragma once
// Progress of an asynchronous operation (scene loads and unloads); polled by whoever started it.
#include <memory>

namespace engine {

struct AsyncOperation {
    bool isDone = false;
    float progress = 0;
};
using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

} // namespace engine

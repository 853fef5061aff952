#include "app/core/app.h"

#include <cstdio>

namespace app {

int run(int, char**) {
    std::puts("lexifuse " LEXIFUSE_VERSION);
    return 0;
}

}  // namespace app

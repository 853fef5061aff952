// Lexifuse: the composition root. Everything lives in app/core so that tests can drive it.
#include "app/core/app.h"

int main(int argc, char** argv) {
    return app::run(argc, argv);
}

// Lexifuse: the composition root. The rest lives in app/session and app/desktop, for the tests.
#include "app/desktop/app.h"

int main(int argc, char** argv) {
    return app::run(argc, argv);
}

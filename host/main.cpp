// The desktop host: runs the game in a window, or headless for tests and CI.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::printf("usage: zavel [--help] [--version]\n");
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("zavel %s\n", ZAVEL_VERSION);
            return 0;
        }
        std::fprintf(stderr, "zavel: unknown option '%s' (see --help)\n", argv[i]);
        return 2;
    }
    return 0;
}

/*
 * Holds one screen size for the whole process, 1280 by 720 until set, each side at least 1.
 */
#include "platform/screen.hpp"

namespace zb {

namespace {
int gWidth = 1280;
int gHeight = 720;
}  // namespace

int Screen::width() {
    return gWidth;
}
int Screen::height() {
    return gHeight;
}

void Screen::setSize(int width, int height) {
    gWidth = width > 0 ? width : 1;
    gHeight = height > 0 ? height : 1;
}

}  // namespace zb

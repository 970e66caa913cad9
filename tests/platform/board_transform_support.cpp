// The board's own GL transform is game code the tests of the kit's GL
// conventions need; it is built into this test program from its source.
#include "game/screens/board_transform_gl.cpp"

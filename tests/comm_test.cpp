// placeholder while the link tests are written
#include <gtest/gtest.h>

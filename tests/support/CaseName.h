// Names a parameterized test case by its `name` field, so that ctest and --gtest_filter show
// "Suite/Case.Test/RleRunLeavesItsPaddedRow" instead of a number.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace varudov::test {

struct CaseName {
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return std::string(info.param.name);
  }
};

}  // namespace varudov::test

#pragma once
// Names each row of a parameterised test after its case's `name` field, so that a failure names
// the row: INSTANTIATE_TEST_SUITE_P(Cases, Suite, ::testing::Values(...), RowName()).

#include <gtest/gtest.h>

#include <string>

struct RowName {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return info.param.name;
    }
};

// Reading whole model files in tests, plain or compressed.
#pragma once

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "fixtures/model_file_builder.h"
#include "mdl/qvr_model.h"
#include "tests/support/test_support.h"

enum class Form { kPlain, kCompressed };

inline const char* formName(Form form) {
    return form == Form::kPlain ? "plain" : "compressed";
}

// Names the cases of a test over both forms "plain" and "compressed".
inline std::string formCaseName(const testing::TestParamInfo<Form>& form) {
    return formName(form.param);
}

// Names the cases of a table over both forms "NAME_plain" and "NAME_compressed".
struct FormAndCaseName {
    template <typename Row>
    std::string operator()(const testing::TestParamInfo<std::tuple<Form, Row>>& info) const {
        return std::string(std::get<1>(info.param).name) + "_" + formName(std::get<0>(info.param));
    }
};

// The file as it is stored in the given form.
inline Bytes stored(const fixture::ModelFile& file, Form form) {
    return form == Form::kPlain ? file.bytes : file.compressed();
}

// Every model of the file, in list order.
std::vector<std::shared_ptr<QvrModel>> readModels(const Bytes& bytes);

// The only model of the file.
std::shared_ptr<QvrModel> readModel(const Bytes& bytes);

// The message that reading every model of the file ends with.
std::string readFailure(const Bytes& bytes);

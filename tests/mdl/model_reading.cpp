/*
 * Takes models from the list until it gives null; readFailure runs the same loop and keeps only
 * the message it ends with.
 */
#include "tests/mdl/model_reading.h"

#include "mdl/qvr_model_list.h"

std::vector<std::shared_ptr<QvrModel>> readModels(const Bytes& bytes) {
    RsMemoryInStream file(bytes);
    QvrModelList list(file);
    std::vector<std::shared_ptr<QvrModel>> models;
    while (auto model = list.nextModel()) {
        models.push_back(std::move(model));
    }
    return models;
}

std::shared_ptr<QvrModel> readModel(const Bytes& bytes) {
    auto models = readModels(bytes);
    // A wrong count is reported without stopping, so an empty list still returns null.
    EXPECT_EQ(models.size(), 1u);
    return models.empty() ? nullptr : models.front();
}

std::string readFailure(const Bytes& bytes) {
    return thrownMessage([&] { readModels(bytes); });
}

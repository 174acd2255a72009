#pragma once

#include <QString>

namespace bench {

// The template database holding the large data set of bench/data/generate (200,000 customers,
// 1,000,000 waybills over three years) on the test server.
inline const QString kLargeDataTemplate = QStringLiteral("intl_bench_template");

// Builds kLargeDataTemplate from "intl_template" with bench/data/generate unless the server has
// it already: the first program of a run pays the few minutes, the others copy it like any test
// template (intl::test::ScratchDatabase). A failed build leaves no template behind. Returns the
// failure's text, empty on success.
QString ensureLargeDataTemplate();

} // namespace bench

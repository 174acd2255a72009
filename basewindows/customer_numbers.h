#pragma once

#include <optional>

#include <QString>

// The statement (one row, one value, null when nothing counts) that reads the highest customer
// number in use: the customers stored, and the numbers their contacts and waybills still refer
// to, since deleting a customer leaves its contacts behind. A new customer numbered above it
// never takes over rows that belonged to another. With a ceiling, only numbers from 1 to it count.
QString highestCustomerNumberInUse(std::optional<long long> ceiling = std::nullopt);

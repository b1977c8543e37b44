#pragma once
// Changes one field of a plain struct without naming it: the k-th field, and
// inside it the first value it holds (a record's first field, a list's first
// item, or a new item in an empty list). Tests that must cover every field
// of a part of the model loop over fields::countOf, so a field added later is
// covered with no test to edit.

#include <ranges>
#include <string>
#include <type_traits>

#include "model/fields.h"

namespace velt::test {

template <class T>
void perturb(T& v)
{
    if constexpr (std::is_same_v<T, bool>) {
        v = !v;
    } else if constexpr (std::is_arithmetic_v<T>) {
        v = static_cast<T>(v + 1);
    } else if constexpr (std::is_same_v<T, std::string>) {
        v += "x";
    } else if constexpr (requires {
                             v.count();
                             v.append();
                         }) {  // Counted
        if (v.count() == 0)
            v.append();
        else
            perturb(*v.begin());
    } else if constexpr (std::ranges::range<T>) {
        if constexpr (requires { v.emplace_back(); }) {
            if (std::ranges::empty(v)) {
                v.emplace_back();
                return;
            }
        }
        perturb(*std::ranges::begin(v));
    } else {
        bool done = false;
        fields::visit(v, [&](auto& field) {
            if (!done)
                perturb(field);
            done = true;
        });
    }
}

// Changes the k-th field of the record r (0-based).
template <class T>
void perturbField(T& r, std::size_t k)
{
    std::size_t i = 0;
    fields::visit(r, [&](auto& field) {
        if (i++ == k)
            perturb(field);
    });
}

}  // namespace velt::test

/*
 * Counts a struct's fields at compile time and hands each one to a callable. The count comes from
 * trying T{...} with more and more placeholder values until one too many no longer compiles;
 * countOf keeps the result for the type without const or reference. visit() then picks the
 * structured binding with that many names and calls f on each field in declaration order. A count
 * outside 1 … 16 stops the build, so a struct that outgrows the list cannot be visited in part.
 */
#pragma once
// The fields of a plain struct (an aggregate without bases), visited in
// their order without naming them. What must cover every field of a record
// (the mesh source's hash) visits them here, so a field added later is
// covered with no list to keep.

#include <cstddef>
#include <type_traits>
#include <utility>

namespace velt::fields {

namespace detail {

// Stands in for a value of any field type. The conversion is declared but has no body, which is
// enough because it is named only inside a requires expression, where nothing is evaluated.
struct AnyField {
    template <class T>
    operator T() const;
};

template <class T, std::size_t... I>
constexpr bool initialisableWith(std::index_sequence<I...>)
{
    // The comma expression drops the index and leaves one AnyField per index, so three indices
    // test T{AnyField{}, AnyField{}, AnyField{}}. Too many initialisers make the answer false, not
    // a compile error.
    return requires { T{(static_cast<void>(I), AnyField{})...}; };
}

// Climbs from N = 0 while N + 1 initialisers are still accepted. For a struct of three plain
// fields 1, 2 and 3 pass and 4 fails, so the call with N = 3 returns 3. The limit of 24 ends the
// recursion for larger types.
template <class T, std::size_t N = 0>
constexpr std::size_t count()
{
    if constexpr (N > 24)
        return N;  // beyond what visit() unpacks: refused there
    else if constexpr (!initialisableWith<T>(std::make_index_sequence<N + 1>{}))
        return N;
    else
        return count<T, N + 1>();
}

}  // namespace detail

// Whether T is a struct visit() can take apart.
template <class T>
constexpr bool isRecord = std::is_aggregate_v<T>&& std::is_class_v<T> && !std::is_polymorphic_v<T>;

template <class T>
constexpr std::size_t countOf = detail::count<std::remove_cvref_t<T>>();

// Calls f(field) for every field of the aggregate r.
template <class T, class F>
void visit(T& r, F&& f)
{
    constexpr std::size_t n = countOf<T>;
    // An empty struct counts 0 and is refused here as well.
    static_assert(n >= 1 && n <= 16, "visit() unpacks records of 1 … 16 fields");
    if constexpr (n == 1) {
        // The binding is a reference, so f receives the fields of r themselves, const when r is
        // const, and nothing is copied.
        auto& [a] = r;
        f(a);
    } else if constexpr (n == 2) {
        auto& [a, b] = r;
        f(a);
        f(b);
    } else if constexpr (n == 3) {
        auto& [a, b, c] = r;
        f(a);
        f(b);
        f(c);
    } else if constexpr (n == 4) {
        auto& [a, b, c, d] = r;
        f(a);
        f(b);
        f(c);
        f(d);
    } else if constexpr (n == 5) {
        auto& [a, b, c, d, e] = r;
        f(a);
        f(b);
        f(c);
        f(d);
        f(e);
    } else if constexpr (n == 6) {
        // The names skip f from here on: a field bound as f would hide the callable, and the calls
        // below would go to the field.
        auto& [a, b, c, d, e, g] = r;
        f(a);
        f(b);
        f(c);
        f(d);
        f(e);
        f(g);
    } else if constexpr (n == 7) {
        auto& [a, b, c, d, e, g, h] = r;
        f(a);
        f(b);
        f(c);
        f(d);
        f(e);
        f(g);
        f(h);
    } else if constexpr (n == 8) {
        auto& [a, b, c, d, e, g, h, i] = r;
        f(a);
        f(b);
        f(c);
        f(d);
        f(e);
        f(g);
        f(h);
        f(i);
    } else if constexpr (n == 9) {
        auto& [a, b, c, d, e, g, h, i, j] = r;
        f(a);
        f(b);
        f(c);
        f(d);
        f(e);
        f(g);
        f(h);
        f(i);
        f(j);
    } else if constexpr (n == 10) {
        auto& [a, b, c, d, e, g, h, i, j, k] = r;
        f(a);
        f(b);
        f(c);
        f(d);
        f(e);
        f(g);
        f(h);
        f(i);
        f(j);
        f(k);
    } else if constexpr (n == 11) {
        auto& [a, b, c, d, e, g, h, i, j, k, l] = r;
        f(a);
        f(b);
        f(c);
        f(d);
        f(e);
        f(g);
        f(h);
        f(i);
        f(j);
        f(k);
        f(l);
    } else if constexpr (n == 12) {
        auto& [a, b, c, d, e, g, h, i, j, k, l, m] = r;
        f(a);
        f(b);
        f(c);
        f(d);
        f(e);
        f(g);
        f(h);
        f(i);
        f(j);
        f(k);
        f(l);
        f(m);
    } else if constexpr (n == 13) {
        // n is skipped for the same reason, as it already names the count.
        auto& [a, b, c, d, e, g, h, i, j, k, l, m, o] = r;
        f(a);
        f(b);
        f(c);
        f(d);
        f(e);
        f(g);
        f(h);
        f(i);
        f(j);
        f(k);
        f(l);
        f(m);
        f(o);
    } else if constexpr (n == 14) {
        auto& [a, b, c, d, e, g, h, i, j, k, l, m, o, p] = r;
        f(a);
        f(b);
        f(c);
        f(d);
        f(e);
        f(g);
        f(h);
        f(i);
        f(j);
        f(k);
        f(l);
        f(m);
        f(o);
        f(p);
    } else if constexpr (n == 15) {
        auto& [a, b, c, d, e, g, h, i, j, k, l, m, o, p, q] = r;
        f(a);
        f(b);
        f(c);
        f(d);
        f(e);
        f(g);
        f(h);
        f(i);
        f(j);
        f(k);
        f(l);
        f(m);
        f(o);
        f(p);
        f(q);
    } else {
        // The assertion above leaves only 16 for this branch. r is skipped because it names the
        // record being unpacked.
        auto& [a, b, c, d, e, g, h, i, j, k, l, m, o, p, q, s] = r;
        f(a);
        f(b);
        f(c);
        f(d);
        f(e);
        f(g);
        f(h);
        f(i);
        f(j);
        f(k);
        f(l);
        f(m);
        f(o);
        f(p);
        f(q);
        f(s);
    }
}

}  // namespace velt::fields

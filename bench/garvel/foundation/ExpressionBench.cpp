/*
 * Times parsing and evaluating three strings with CExpression: plain arithmetic, a string with an
 * apostrophe and a fraction, and a variable supplied by a callback. Each iteration builds a fresh
 * CExpression, so parsing is timed along with evaluation.
 */
#include <benchmark/benchmark.h>

#include "garvel/foundation/Expression.h"

namespace {
// Stands in for the size table lookup of the point methods.
bool SizeTableRow(const wxString& name, double& value, void* user)
{
    // Only the name "Chest" is answered, and user must point to a double. Any other name returns
    // false and leaves value untouched.
    if (name != "Chest")
        return false;
    value = *static_cast<const double*>(user);
    return true;
}

void ParseAndEvaluate(benchmark::State& state, const wxString& text, CExpression::VarFunc fn, void* user)
{
    for (auto _ : state)
    {
        CExpression e;
        e.SetVarFunc(fn, user);
        double v = 0;
        // Value is not called when SetExpression fails.
        if (!e.SetExpression(text) || !e.Value(v))
            state.SkipWithError("does not evaluate");
        benchmark::DoNotOptimize(v);
    }
}
} // namespace

static void BM_ExpressionArithmetic(benchmark::State& state)
{
    ParseAndEvaluate(state, "10+2.5*3", nullptr, nullptr);
}
BENCHMARK(BM_ExpressionArithmetic);

static void BM_ExpressionInchFraction(benchmark::State& state)
{
    ParseAndEvaluate(state, "5'3/8", nullptr, nullptr);
}
BENCHMARK(BM_ExpressionInchFraction);

static void BM_ExpressionVariable(benchmark::State& state)
{
    // Evaluated as usual, 96 / 4 + 0.5 gives 24.5.
    double chest = 96;
    ParseAndEvaluate(state, "Chest/4+0.5", &SizeTableRow, &chest);
}
BENCHMARK(BM_ExpressionVariable);

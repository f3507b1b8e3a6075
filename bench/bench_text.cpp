// Letter spacing: one mesh rebuild of a 3-line, 120-character text, plain and with rich-text
// tags, beside the floor: copying the same vertex list once. Also the tag search of one line on
// its own and the text's whole rebuild (layout, mesh and effect) for context.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "platform/engine.h"

#include "text_effects/letter_spacing.h"

namespace survexa::bench {
namespace {

// Three lines of 40 characters each, line breaks included: 120 characters.
const char* const kPlain =
    "Turn the instrument to the first point.\n"
    "Focus the telescope and sharpen the hai\n"
    "rs, then press F1 to measure the angles.";
// The same length with tags: 120 characters, tags included.
const char* const kRich =
    "<b>Turn</b> the instrument to the point\n"
    "<color=#cc3338>Focus</color> and sharpen\n"
    "<size=24>hairs</size>, press <i>F1</i>.";

struct Fixture {
    Engine engine;
    Text* text = nullptr;
    LetterSpacingTS* effect = nullptr;
    std::vector<UiVertex> original;  // the text's mesh before the effect

    explicit Fixture(bool rich) {
        engine.registerScene("Spacing", [this, rich](Scene& scene) {
            Object& o = scene.create("Label");
            text = &o.add<Text>();
            text->setFontSize(20);
            text->setAlignment(TextAnchor::MiddleCenter);
            text->setWrap(false);
            text->setRichText(rich);
            text->setLayoutSize({1000.0f, 200.0f});
            text->setText(rich ? kRich : kPlain);
            original = text->mesh();
            effect = &o.add<LetterSpacingTS>();
            effect->useRichText = rich;
            effect->spacing(10.0f);
        });
        engine.loadSceneNow("Spacing");
    }
};

void reportAllocations(benchmark::State& state, std::uint64_t allocations) {
    state.counters["allocs_per_rebuild"] = benchmark::Counter(static_cast<double>(allocations) /
                                                              static_cast<double>(state.iterations()));
}

void copyVertices(benchmark::State& state) {
    Fixture f(false);
    std::uint64_t before = allocationCount();
    for (auto _ : state) {
        std::vector<UiVertex> copy = f.original;
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    reportAllocations(state, allocationCount() - before);
    state.counters["vertices"] = static_cast<double>(f.original.size());
}

void effectRebuild(benchmark::State& state, bool rich) {
    Fixture f(rich);
    MeshData mesh;
    mesh.fillTriangles(f.original);
    std::uint64_t before = allocationCount();
    // Each run moves the same quads again: the work does not depend on where they are.
    for (auto _ : state) {
        f.effect->ModifyMesh(mesh);
        benchmark::ClobberMemory();
    }
    reportAllocations(state, allocationCount() - before);
}

void textRebuild(benchmark::State& state, bool rich) {
    Fixture f(rich);
    std::uint64_t before = allocationCount();
    for (auto _ : state) {
        f.text->markVerticesDirty();
        benchmark::DoNotOptimize(f.text->mesh().data());
    }
    reportAllocations(state, allocationCount() - before);
}

void tagSearch(benchmark::State& state) {
    std::u16string line = toUtf16("<color=#cc3338>Focus</color> and sharpen");
    std::uint64_t before = allocationCount();
    for (auto _ : state) {
        int length = 0;
        auto matches = LetterSpacingTS::GetRegexMatchedTagCollection(line, length);
        benchmark::DoNotOptimize(matches.data());
        benchmark::DoNotOptimize(length);
    }
    reportAllocations(state, allocationCount() - before);
}

BENCHMARK(copyVertices)->Name("spacing/copy_vertices");
BENCHMARK_CAPTURE(effectRebuild, plain, false)->Name("spacing/effect_plain");
BENCHMARK_CAPTURE(effectRebuild, rich, true)->Name("spacing/effect_rich");
BENCHMARK(tagSearch)->Name("spacing/tag_search_one_line");
BENCHMARK_CAPTURE(textRebuild, plain, false)->Name("spacing/text_rebuild_plain");
BENCHMARK_CAPTURE(textRebuild, rich, true)->Name("spacing/text_rebuild_rich");

}  // namespace
}  // namespace survexa::bench

BENCHMARK_MAIN();

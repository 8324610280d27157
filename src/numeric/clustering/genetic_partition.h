#pragma once

#include <algorithm>
#include <concepts>
#include <span>
#include <vector>

#include "base/random.h"
#include "core/vector.h"
#include "platform/progress.h"

namespace kovalt {

// A genetic algorithm ("Adaptation in natural and artificial systems", 1975): a population of chromosomes bred by
// fitness-proportional selection, one-point crossover and mutation. Here a chromosome is a pair of partitions of a
// two-mode matrix: a class 1..krows for each row, then a class 1..kcols for each column, and the two sides are crossed
// apart.

/// A fitness to maximise: `fitness(genes)`, the row classes first, then the column classes. Fitness values are
/// selection weights and must not be negative.
template <class Fitness>
concept GeneticFitness = requires(Fitness& fitness, std::span<const int> genes) {
    { fitness(genes) } -> std::convertible_to<double>;
};

struct GeneticOptions {
    int rows = 0;
    int columns = 0;
    int krows = 2;
    int kcols = 2;
    int generations = 250;
    /// Rounded up to an even number.
    int population = 250;
    double mutation_rate = 0.025;
    /// The search ends after the generation in which a fitness reaches this.
    double target = 1.0;
};

/// The chance that the rows, or the columns, of two parents are cut and crossed.
inline constexpr float crossover_probability = 0.6f;

/// The lowest fitness a search reports.
inline constexpr double no_fitness = -1e37;

/// Searches from the chromosome given, rows + columns genes, which becomes the first member of the first generation and
/// receives the best chromosome found; returns its fitness. Every member is evaluated, the first one too, so the result
/// is never below the start's fitness.
///
/// The system generator given makes the selections and the crossover and mutation trials, the subtractive generator
/// (RandomIntBetween) the genes of the first generation, the cuts and the mutated genes; neither is seeded here. Costs
/// population fitnesses per generation. The waiting window shows "Calculating ..." and a gauge; nothing stops it.
template <GeneticFitness Fitness>
double GeneticPartitionSearch(tivec& partition, const GeneticOptions& options, Fitness& fitness,
                              SystemGenerator& generator = system_generator);

namespace detail {

/// The breeding of one generation from the fitnesses of the last, kept apart from the fitness's type.
class GeneticPopulation {
public:
    GeneticPopulation(const tivec& start, const GeneticOptions& options, SystemGenerator& generator);

    int size() const { return size_; }
    std::span<const int> member(int j) const;
    /// Draws the genes of members 2..P of the first generation.
    void randomize();
    /// Breeds the next generation from the fitnesses recorded, which it then replaces.
    void breed();
    void record(int j, double fitness);
    void keep_best(int j);
    const std::vector<int>& best() const { return best_; }

private:
    int select() const;
    void cross(int x, int y, int c, int d);
    int mutated(int gene, int k) const;

    GeneticOptions options_;
    SystemGenerator* generator_;
    int size_;
    int genes_;
    std::vector<int> current_;
    std::vector<int> next_;
    std::vector<float> fitness_;
    double total_ = 0;
    std::vector<int> best_;
};

}  // namespace detail

template <GeneticFitness Fitness>
double GeneticPartitionSearch(tivec& partition, const GeneticOptions& options, Fitness& fitness,
                              SystemGenerator& generator) {
    const Waiting waiting("Calculating ...");
    detail::GeneticPopulation population(partition, options, generator);
    double best = no_fitness;
    int best_member = 0;
    const auto evaluate = [&](int j) {
        checkpoint();
        const double value = fitness(population.member(j));
        population.record(j, value);
        if (value > best) best = value, best_member = j;
    };

    evaluate(1);
    population.randomize();
    for (int j = 2; j <= population.size(); ++j) evaluate(j);
    if (best_member > 0) population.keep_best(best_member);

    const int step = std::max(1, options.generations / 10);
    for (int generation = 1;; ++generation) {
        if (generation % step == 0) SetWaitingProgress(generation, options.generations);
        population.breed();
        best_member = 0;
        for (int j = 1; j <= population.size(); ++j) evaluate(j);
        if (best_member > 0) population.keep_best(best_member);
        if (generation >= options.generations || best >= options.target) break;
    }

    for (int g = 1; g <= partition.n(); ++g) partition[g] = population.best()[g - 1];
    return best;
}

}  // namespace kovalt

/*
 * Breeds one generation of chromosomes from another, both kept in flat arrays with genes_ numbers
 * per member. The caller records a fitness for each member and then calls breed, which draws
 * parents with select, writes two children at a time with cross, and swaps the arrays. Members
 * count from 1, storage from 0.
 */
#include "numeric/clustering/genetic_partition.h"

#include "numeric/random/generators.h"
#include "platform/error.h"

namespace kovalt::detail {

GeneticPopulation::GeneticPopulation(const tivec& start, const GeneticOptions& options, SystemGenerator& generator)
    : options_(options),
      generator_(&generator),
      size_(options.population + options.population % 2),
      genes_(options.rows + options.columns),
      current_(static_cast<std::size_t>(size_) * genes_),
      next_(current_.size()),
      fitness_(size_),
      best_(start.begin(), start.end()) {
    if (start.n() != genes_) throw Error("A chromosome needs a gene for each row and each column.");
    if (size_ < 2) throw Error("A genetic search needs a population of at least two.");
    std::ranges::copy(start, current_.begin());
}

std::span<const int> GeneticPopulation::member(int j) const {
    return std::span(current_).subspan(static_cast<std::size_t>(j - 1) * genes_, genes_);
}

void GeneticPopulation::randomize() {
    for (int j = 2; j <= size_; ++j) {
        int* genes = current_.data() + static_cast<std::size_t>(j - 1) * genes_;
        for (int g = 0; g < genes_; ++g)
            genes[g] = RandomIntBetween(1, g < options_.rows ? options_.krows : options_.kcols);
    }
}

void GeneticPopulation::record(int j, double fitness) {
    // Member 1 begins a new sum, so each generation has to be recorded from member 1 on.
    if (j == 1) total_ = 0;
    fitness_[j - 1] = static_cast<float>(fitness);
    // Adds the value as rounded to single precision, the same one that select sums up again.
    total_ += fitness_[j - 1];
}

void GeneticPopulation::keep_best(int j) {
    const auto genes = member(j);
    best_.assign(genes.begin(), genes.end());
}

int GeneticPopulation::select() const {
    // With fitnesses 1, 3, 2 and 4 the total is 10; a u of 3.5 passes member 1 at 1 and stops at
    // member 2 at 4. If all are 0, member 1 is chosen.
    const double u = generator_->real() * total_;
    double sum = 0;
    for (int j = 1; j < size_; ++j) {
        sum += fitness_[j - 1];
        if (sum >= u) return j;
    }
    return size_;
}

int GeneticPopulation::mutated(int gene, int k) const {
    return generator_->bernoulli(static_cast<float>(options_.mutation_rate)) ? RandomIntBetween(1, k) : gene;
}

void GeneticPopulation::cross(int x, int y, int c, int d) {
    const auto from_x = member(x);
    const auto from_y = member(y);
    int* to_c = next_.data() + static_cast<std::size_t>(c - 1) * genes_;
    int* to_d = next_.data() + static_cast<std::size_t>(d - 1) * genes_;
    const auto cross_side = [&](int first, int last, int k) {
        // A cut at last leaves the side uncrossed. With 5 rows and a cut at 2, child c draws on x
        // for rows 1 and 2 and on y for the rest, child d the reverse.
        const int cut = generator_->bernoulli(crossover_probability) ? RandomIntBetween(first, last - 1) : last;
        for (int g = first; g <= last; ++g) {
            const bool before_cut = g <= cut;
            to_c[g - 1] = mutated(before_cut ? from_x[g - 1] : from_y[g - 1], k);
            to_d[g - 1] = mutated(before_cut ? from_y[g - 1] : from_x[g - 1], k);
        }
    };
    cross_side(1, options_.rows, options_.krows);
    cross_side(options_.rows + 1, genes_, options_.kcols);
}

void GeneticPopulation::breed() {
    for (int i = 1; i < size_; i += 2) {
        const int a = select();
        const int b = select();
        cross(a, b, i, i + 1);
    }
    current_.swap(next_);
}

}  // namespace kovalt::detail

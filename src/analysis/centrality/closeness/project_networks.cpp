/*
 * Turns a project-by-actor table into two results: four network measures of each project's team,
 * and counts of which actor comes next to which in time. Both walk the table row by row and let
 * actors_of pick the row's actors, each with its own test of a cell. The measures then cut the
 * members' block out of the network, while the flows order the actors by their stamps.
 */
#include "analysis/centrality/closeness/project_networks.h"

#include "analysis/centrality/closeness/fragmentation.h"
#include "core/columns.h"
#include "core/node_list_conversion.h"
#include "core/sorting.h"
#include "core/submatrix.h"
#include "graph/degrees.h"
#include "platform/error.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

// The numbers come out 1-based and ascending, and the list is empty if no cell passes the test.
template <class T, class TakesPart>
tivec actors_of(const DenseMatrix<T>& projects, int project, TakesPart takes_part) {
    tivec actors;
    for (int actor = 1; actor <= projects.nc(); ++actor) {
        if (takes_part(projects(project, actor))) actors.append(actor);
    }
    return actors;
}

}  // namespace

tsmat project_measures(const tsmat& network, const timat& projects, float cutoff) {
    if (projects.nc() != network.nr())
        throw Error("Columns of project dataset must match nodes of the network dataset.");
    tsmat measures(projects.nr(), 4, missing_as<float>);
    measures.rdvn = projects.rdvn;
    measures.cdvn = {"Fragmentation", "DistWtdFrag", "Density", "DegCentralization"};
    for (int project = 1; project <= projects.nr(); ++project) {
        checkpoint(project - 1, projects.nr());
        const tivec members = actors_of(projects, project, [](int cell) { return cell == 1; });
        // One member has no pairs to measure, so the row keeps the missing values that the table
        // was filled with.
        if (members.n() < 2) continue;
        tsmat cells;
        copyvaldsl(cells, network, members, members);
        const tnodelist team = nodelist_of(cells, {.cutoff = cutoff, .diagonal = Diagonal::excluded});
        const Fragmentation fragmentation = NetworkFragmentation(team);
        copyvec2row(measures, project,
                    tdvec{fragmentation.plain, fragmentation.distance_weighted, getdensity(team),
                          getdegcentralization(team).undirected});
    }
    return measures;
}

tsmat project_flows(const tsmat& stamps) {
    tsmat flows(stamps.nc(), stamps.nc());
    flows.rdvn = flows.cdvn = stamps.cdvn;
    for (int project = 1; project <= stamps.nr(); ++project) {
        checkpoint(project - 1, stamps.nr());
        tivec actors = actors_of(stamps, project, is_tie<float>);
        sortby(actors, extractrow(stamps, project), Order::descending);
        for (const int actor : actors) ++flows(actor, actor);
        // With stamps 5, 0 and 9, the sorted actors are 3 and 1, and the single step adds 1 to
        // cell (3, 1). A project with one actor adds to the diagonal alone.
        for (int place = 1; place < actors.n(); ++place) ++flows(actors[place], actors[place + 1]);
    }
    return flows;
}

}  // namespace kovalt

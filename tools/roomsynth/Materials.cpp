#include "Materials.h"

namespace roomsynth::materials
{
//                                     63    125   250   500   1k    2k    4k    8k    16k
const Material acousticTile     { { { 0.40, 0.70, 0.66, 0.72, 0.92, 0.88, 0.75, 0.70, 0.65 } } };
const Material bed              { { { 0.15, 0.35, 0.60, 0.80, 0.85, 0.85, 0.85, 0.85, 0.85 } } };
const Material brick            { { { 0.03, 0.03, 0.03, 0.03, 0.04, 0.05, 0.07, 0.08, 0.09 } } };
const Material cabinets         { { { 0.20, 0.18, 0.12, 0.10, 0.08, 0.08, 0.08, 0.08, 0.08 } } };
// Foam-backed cloth on the roof's thin steel, which flexes with the low notes and takes them.
const Material carHeadliner     { { { 0.45, 0.45, 0.40, 0.60, 0.75, 0.80, 0.80, 0.80, 0.80 } } };
const Material carSeats         { { { 0.15, 0.25, 0.45, 0.70, 0.85, 0.90, 0.90, 0.90, 0.90 } } };
// Plastic trim on a car's thin steel (doors, dashboard): the panels flex with the low notes and take them.
const Material carTrim          { { { 0.45, 0.45, 0.25, 0.10, 0.08, 0.08, 0.08, 0.08, 0.08 } } };
const Material carpetHeavy      { { { 0.05, 0.08, 0.24, 0.57, 0.69, 0.71, 0.73, 0.73, 0.73 } } };
const Material carpetThin       { { { 0.02, 0.02, 0.06, 0.14, 0.37, 0.60, 0.65, 0.65, 0.65 } } };
// Fabric over deep mineral wool with membrane traps behind: the bass is taken with the rest.
const Material cinemaWallLining { { { 0.90, 0.95, 0.95, 0.95, 0.95, 0.90, 0.85, 0.80, 0.75 } } };
const Material concreteBare     { { { 0.01, 0.01, 0.02, 0.04, 0.06, 0.08, 0.10, 0.12, 0.14 } } };
const Material concreteBlock    { { { 0.12, 0.10, 0.05, 0.06, 0.07, 0.09, 0.08, 0.08, 0.09 } } };
const Material concretePainted  { { { 0.01, 0.01, 0.01, 0.02, 0.02, 0.02, 0.03, 0.04, 0.05 } } };
const Material curtains         { { { 0.10, 0.14, 0.35, 0.55, 0.72, 0.70, 0.65, 0.65, 0.65 } } };
const Material fabricPanels     { { { 0.25, 0.30, 0.70, 0.95, 0.98, 0.95, 0.90, 0.85, 0.80 } } };
// Rails of garments hung close and a good metre deep: a porous layer thick enough for the bass.
const Material garmentRails     { { { 0.55, 0.75, 0.85, 0.90, 0.92, 0.92, 0.92, 0.92, 0.92 } } };
const Material glassPlate       { { { 0.20, 0.18, 0.06, 0.04, 0.03, 0.02, 0.02, 0.02, 0.02 } } };
const Material glassWindow      { { { 0.40, 0.35, 0.25, 0.18, 0.12, 0.07, 0.04, 0.03, 0.03 } } };
const Material gypsumBoard      { { { 0.35, 0.29, 0.10, 0.05, 0.04, 0.07, 0.09, 0.10, 0.10 } } };
const Material hangingClothes   { { { 0.15, 0.30, 0.55, 0.80, 0.90, 0.92, 0.92, 0.92, 0.92 } } };
const Material leatherSeats     { { { 0.08, 0.12, 0.18, 0.22, 0.25, 0.25, 0.25, 0.25, 0.25 } } };
const Material linoleum         { { { 0.02, 0.02, 0.03, 0.03, 0.03, 0.03, 0.02, 0.02, 0.02 } } };
const Material metalPanel       { { { 0.30, 0.25, 0.12, 0.06, 0.04, 0.04, 0.05, 0.05, 0.05 } } };
const Material open             { { { 1.00, 1.00, 1.00, 1.00, 1.00, 1.00, 1.00, 1.00, 1.00 } } };
const Material plaster          { { { 0.02, 0.01, 0.02, 0.02, 0.03, 0.04, 0.05, 0.05, 0.05 } } };
const Material plasticSeats     { { { 0.05, 0.05, 0.06, 0.08, 0.08, 0.08, 0.08, 0.08, 0.08 } } };
const Material rubberFloor      { { { 0.02, 0.02, 0.03, 0.04, 0.04, 0.05, 0.05, 0.05, 0.05 } } };
const Material shelvedGoods     { { { 0.12, 0.18, 0.28, 0.35, 0.40, 0.42, 0.45, 0.45, 0.45 } } };
const Material sofa             { { { 0.15, 0.30, 0.50, 0.65, 0.70, 0.70, 0.70, 0.70, 0.70 } } };
const Material theaterSeats     { { { 0.40, 0.60, 0.74, 0.88, 0.96, 0.93, 0.85, 0.80, 0.75 } } };
const Material tile             { { { 0.01, 0.01, 0.01, 0.01, 0.01, 0.02, 0.02, 0.03, 0.03 } } };
const Material trackBed         { { { 0.25, 0.35, 0.45, 0.55, 0.60, 0.60, 0.60, 0.60, 0.60 } } };
const Material woodFloor        { { { 0.16, 0.15, 0.11, 0.10, 0.07, 0.06, 0.07, 0.07, 0.07 } } };
const Material woodPanel        { { { 0.30, 0.28, 0.22, 0.17, 0.09, 0.10, 0.11, 0.11, 0.11 } } };
} // namespace roomsynth::materials

/*
 * Hands RegisterObjectFactory pairs of a name and the Create function of the class that the name
 * stands for. RegisterObjectFactories is the one entry point: it has the database's objects
 * registered first, then adds the classes included here, with two local helpers for the curves and
 * the dimensions. No drawing object is made here and the file keeps no state of its own, so the
 * entry point has to run before a reader looks these names up.
 */
#include "files/object_registrations.h"

#include "database/object_factory.h"
#include "entities/curves/arc.h"
#include "entities/text/attribute.h"
#include "entities/curves/circle.h"
#include "entities/dimensions/dim_angular.h"
#include "entities/dimensions/dim_linear.h"
#include "entities/dimensions/dim_ordinate.h"
#include "entities/dimensions/dim_radial.h"
#include "entities/curves/ellipse.h"
#include "entities/shapes/face3d.h"
#include "entities/hatch/hatch.h"
#include "entities/blocks/insert.h"
#include "entities/dimensions/leader.h"
#include "entities/shapes/line.h"
#include "entities/text/mtext.h"
#include "entities/shapes/point_entity.h"
#include "entities/polylines/polyline.h"
#include "entities/polylines/polyline_3d.h"
#include "entities/blocks/raster_image.h"
#include "entities/curves/ray.h"
#include "entities/shapes/solid.h"
#include "entities/curves/spline.h"
#include "entities/text/text.h"
#include "entities/dimensions/tolerance.h"
#include "entities/shapes/trace.h"
#include "entities/curves/xline.h"

namespace {

// Each of these curves has a DXF record name of its own, so both names of a pair lead to the same
// Create. Rays and construction lines are registered by RegisterObjectFactories itself.
void RegisterCurveFactories() {
  RegisterObjectFactory("FcCircle", FcCircle::Create);
  RegisterObjectFactory("CIRCLE", FcCircle::Create);
  RegisterObjectFactory("FcArc", FcArc::Create);
  RegisterObjectFactory("ARC", FcArc::Create);
  RegisterObjectFactory("FcEllipse", FcEllipse::Create);
  RegisterObjectFactory("ELLIPSE", FcEllipse::Create);
  RegisterObjectFactory("FcSPline", FcSPline::Create);
  RegisterObjectFactory("SPLINE", FcSPline::Create);
}

void RegisterDimensionFactories() {
  // The seven dimension classes go by class name only: DXF writes all kinds of dimension as
  // DIMENSION records, and that name alone cannot tell a radius from an aligned dimension. The
  // kind has to come from the record's data.
  RegisterObjectFactory("FcDimRotate", FcDimRotate::Create);
  RegisterObjectFactory("FcDimAligned", FcDimAligned::Create);
  RegisterObjectFactory("FcDimOrdinate", FcDimOrdinate::Create);
  RegisterObjectFactory("FcDimDiameter", FcDimDiameter::Create);
  RegisterObjectFactory("FcDimRadius", FcDimRadius::Create);
  RegisterObjectFactory("FcDim2LAng", FcDim2LAng::Create);
  RegisterObjectFactory("FcDim3PAng", FcDim3PAng::Create);
  // Leaders and tolerances are not DIMENSION records in DXF; each has its own record name and so
  // gets a pair again.
  RegisterObjectFactory("FcLeader", FcLeader::Create);
  RegisterObjectFactory("LEADER", FcLeader::Create);
  RegisterObjectFactory("FcTolerance", FcTolerance::Create);
  RegisterObjectFactory("TOLERANCE", FcTolerance::Create);
}

}  // namespace

// Every class that file readers create by name, under its class name and,
// where it has one, its DXF record name. Listing them here keeps the linker
// from dropping a class whose file nothing else refers to.
void RegisterObjectFactories() {
  RegisterDatabaseObjects();
  RegisterObjectFactory("FcLine", FcLine::Create);
  RegisterObjectFactory("LINE", FcLine::Create);
  RegisterObjectFactory("FcPointEnt", FcPointEnt::Create);
  RegisterObjectFactory("POINT", FcPointEnt::Create);
  RegisterObjectFactory("FcSolid", FcSolid::Create);
  RegisterObjectFactory("SOLID", FcSolid::Create);
  RegisterObjectFactory("FcTrace", FcTrace::Create);
  RegisterObjectFactory("TRACE", FcTrace::Create);
  RegisterObjectFactory("Fc3DFace", Fc3DFace::Create);
  RegisterObjectFactory("3DFACE", Fc3DFace::Create);
  RegisterObjectFactory("FcRay", FcRay::Create);
  RegisterObjectFactory("RAY", FcRay::Create);
  RegisterObjectFactory("FcXLine", FcXLine::Create);
  RegisterObjectFactory("XLINE", FcXLine::Create);
  RegisterObjectFactory("FcPolyline", FcPolyline::Create);
  // The lightweight and the older polyline record share one class, which is why it has three
  // names.
  RegisterObjectFactory("LWPOLYLINE", FcPolyline::Create);
  RegisterObjectFactory("POLYLINE", FcPolyline::Create);
  // POLYLINE is taken by FcPolyline above, though in DXF a 3D polyline is a POLYLINE record too,
  // told apart by its flags. The 3D class is therefore registered under its own constant and not
  // under a record name.
  RegisterObjectFactory(FcPolyline3d::kFactoryName, FcPolyline3d::Create);
  RegisterCurveFactories();
  RegisterObjectFactory("FcInsert", FcInsert::Create);
  RegisterObjectFactory("INSERT", FcInsert::Create);
  // DXF keeps the two apart: ATTRIB is the value that belongs to an insert, ATTDEF the template
  // inside a block definition.
  RegisterObjectFactory("FcAttribute", FcAttribute::Create);
  RegisterObjectFactory("ATTRIB", FcAttribute::Create);
  RegisterObjectFactory("FcAttributeDef", FcAttributeDef::Create);
  RegisterObjectFactory("ATTDEF", FcAttributeDef::Create);
  RegisterDimensionFactories();
  RegisterObjectFactory("FcText", FcText::Create);
  RegisterObjectFactory("TEXT", FcText::Create);
  RegisterObjectFactory("FcMText", FcMText::Create);
  RegisterObjectFactory("MTEXT", FcMText::Create);
  RegisterObjectFactory("FcHatch", FcHatch::Create);
  RegisterObjectFactory("HATCH", FcHatch::Create);
  RegisterObjectFactory("FcRasterImage", FcRasterImage::Create);
  RegisterObjectFactory("IMAGE", FcRasterImage::Create);
  // In DXF an IMAGE entity only refers to its definition by handle. The definition and its reactor
  // are objects with records of their own, so they need factories beside the entity's.
  RegisterObjectFactory("FcRasterImageDef", FcRasterImageDef::Create);
  RegisterObjectFactory("IMAGEDEF", FcRasterImageDef::Create);
  RegisterObjectFactory("FcRasterImageDefReactor", FcRasterImageDefReactor::Create);
  RegisterObjectFactory("IMAGEDEF_REACTOR", FcRasterImageDefReactor::Create);
}

// The host API, as a module includes it.
#pragma once

#include "c4d_types.h"
#include "c4d_string.h"
#include "c4d_basearray.h"
#include "c4d_basecontainer.h"
#include "c4d_baselist.h"
#include "c4d_general.h"
#include "c4d_hyperfile.h"
#include "c4d_objectdata.h"
#include "c4d_pmain.h"

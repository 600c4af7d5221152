// The extension rows and their entry points. The rows and their order are
// fixed; the entry-point names of the rows the system never reads were
// taken once from Debian's GL/glext.h, the WGL ones from their published
// specifications.
#include "render/OGLExtensionTable.h"

// The names of the rows lie end to end in row order, and a name's position is also the slot of its
// pointer in entries. Adding or removing a name shifts those after it, so the entryCount of its
// row, the firstEntry of the rows that follow and ENTRY_COUNT must change together. One name too
// many does not compile, but one too few leaves a null at the end that strcmp must not meet. Order
// within a row does not matter to the search by function name, but it does to callers that pass an
// index.
const char* const OGLExtensionTable::ENTRY_NAMES[ENTRY_COUNT] = {
    // GL_3DFX_tbuffer
    "glTbufferMask3DFX",
    // GL_APPLE_element_array
    "glElementPointerAPPLE", "glDrawElementArrayAPPLE", "glDrawRangeElementArrayAPPLE",
    "glMultiDrawElementArrayAPPLE", "glMultiDrawRangeElementArrayAPPLE",
    // GL_APPLE_fence
    "glGenFencesAPPLE", "glDeleteFencesAPPLE", "glSetFenceAPPLE", "glIsFenceAPPLE", "glTestFenceAPPLE",
    "glFinishFenceAPPLE", "glTestObjectAPPLE", "glFinishObjectAPPLE",
    // GL_APPLE_vertex_array_object
    "glBindVertexArrayAPPLE", "glDeleteVertexArraysAPPLE", "glGenVertexArraysAPPLE", "glIsVertexArrayAPPLE",
    // GL_APPLE_vertex_array_range
    "glVertexArrayRangeAPPLE", "glFlushVertexArrayRangeAPPLE", "glVertexArrayParameteriAPPLE",
    // GL_ARB_fragment_program
    "glProgramStringARB", "glBindProgramARB", "glDeleteProgramsARB", "glGenProgramsARB", "glProgramEnvParameter4dARB",
    "glProgramEnvParameter4dvARB", "glProgramEnvParameter4fARB", "glProgramEnvParameter4fvARB",
    "glProgramLocalParameter4dARB", "glProgramLocalParameter4dvARB", "glProgramLocalParameter4fARB",
    "glProgramLocalParameter4fvARB", "glGetProgramEnvParameterdvARB", "glGetProgramEnvParameterfvARB",
    "glGetProgramLocalParameterdvARB", "glGetProgramLocalParameterfvARB", "glGetProgramivARB",
    "glGetProgramStringARB", "glIsProgramARB",
    // GL_ARB_matrix_palette
    "glCurrentPaletteMatrixARB", "glMatrixIndexubvARB", "glMatrixIndexusvARB", "glMatrixIndexuivARB",
    "glMatrixIndexPointerARB",
    // GL_ARB_multisample
    "glSampleCoverageARB",
    // GL_ARB_multitexture
    "glActiveTextureARB", "glClientActiveTextureARB", "glMultiTexCoord1dARB", "glMultiTexCoord1dvARB",
    "glMultiTexCoord1fARB", "glMultiTexCoord1fvARB", "glMultiTexCoord1iARB", "glMultiTexCoord1ivARB",
    "glMultiTexCoord1sARB", "glMultiTexCoord1svARB", "glMultiTexCoord2dARB", "glMultiTexCoord2dvARB",
    "glMultiTexCoord2fARB", "glMultiTexCoord2fvARB", "glMultiTexCoord2iARB", "glMultiTexCoord2ivARB",
    "glMultiTexCoord2sARB", "glMultiTexCoord2svARB", "glMultiTexCoord3dARB", "glMultiTexCoord3dvARB",
    "glMultiTexCoord3fARB", "glMultiTexCoord3fvARB", "glMultiTexCoord3iARB", "glMultiTexCoord3ivARB",
    "glMultiTexCoord3sARB", "glMultiTexCoord3svARB", "glMultiTexCoord4dARB", "glMultiTexCoord4dvARB",
    "glMultiTexCoord4fARB", "glMultiTexCoord4fvARB", "glMultiTexCoord4iARB", "glMultiTexCoord4ivARB",
    "glMultiTexCoord4sARB", "glMultiTexCoord4svARB",
    // GL_ARB_occlusion_query
    "glGenQueriesARB", "glDeleteQueriesARB", "glIsQueryARB", "glBeginQueryARB", "glEndQueryARB", "glGetQueryivARB",
    "glGetQueryObjectivARB", "glGetQueryObjectuivARB",
    // GL_ARB_point_parameters
    "glPointParameterfARB", "glPointParameterfvARB",
    // GL_ARB_shader_objects
    "glDeleteObjectARB", "glGetHandleARB", "glDetachObjectARB", "glCreateShaderObjectARB", "glShaderSourceARB",
    "glCompileShaderARB", "glCreateProgramObjectARB", "glAttachObjectARB", "glLinkProgramARB",
    "glUseProgramObjectARB", "glValidateProgramARB", "glUniform1fARB", "glUniform2fARB", "glUniform3fARB",
    "glUniform4fARB", "glUniform1iARB", "glUniform2iARB", "glUniform3iARB", "glUniform4iARB", "glUniform1fvARB",
    "glUniform2fvARB", "glUniform3fvARB", "glUniform4fvARB", "glUniform1ivARB", "glUniform2ivARB", "glUniform3ivARB",
    "glUniform4ivARB", "glUniformMatrix2fvARB", "glUniformMatrix3fvARB", "glUniformMatrix4fvARB",
    "glGetObjectParameterfvARB", "glGetObjectParameterivARB", "glGetInfoLogARB", "glGetAttachedObjectsARB",
    "glGetUniformLocationARB", "glGetActiveUniformARB", "glGetUniformfvARB", "glGetUniformivARB",
    "glGetShaderSourceARB",
    // GL_ARB_texture_compression
    "glCompressedTexImage3DARB", "glCompressedTexImage2DARB", "glCompressedTexImage1DARB",
    "glCompressedTexSubImage3DARB", "glCompressedTexSubImage2DARB", "glCompressedTexSubImage1DARB",
    "glGetCompressedTexImageARB",
    // GL_ARB_transpose_matrix
    "glLoadTransposeMatrixfARB", "glLoadTransposeMatrixdARB", "glMultTransposeMatrixfARB",
    "glMultTransposeMatrixdARB",
    // GL_ARB_vertex_blend
    "glWeightbvARB", "glWeightsvARB", "glWeightivARB", "glWeightfvARB", "glWeightdvARB", "glWeightubvARB",
    "glWeightusvARB", "glWeightuivARB", "glWeightPointerARB", "glVertexBlendARB",
    // GL_ARB_vertex_buffer_object
    "glBindBufferARB", "glDeleteBuffersARB", "glGenBuffersARB", "glIsBufferARB", "glBufferDataARB",
    "glBufferSubDataARB", "glGetBufferSubDataARB", "glMapBufferARB", "glUnmapBufferARB", "glGetBufferParameterivARB",
    "glGetBufferPointervARB",
    // GL_ARB_vertex_program
    "glVertexAttrib1dARB", "glVertexAttrib1dvARB", "glVertexAttrib1fARB", "glVertexAttrib1fvARB",
    "glVertexAttrib1sARB", "glVertexAttrib1svARB", "glVertexAttrib2dARB", "glVertexAttrib2dvARB",
    "glVertexAttrib2fARB", "glVertexAttrib2fvARB", "glVertexAttrib2sARB", "glVertexAttrib2svARB",
    "glVertexAttrib3dARB", "glVertexAttrib3dvARB", "glVertexAttrib3fARB", "glVertexAttrib3fvARB",
    "glVertexAttrib3sARB", "glVertexAttrib3svARB", "glVertexAttrib4NbvARB", "glVertexAttrib4NivARB",
    "glVertexAttrib4NsvARB", "glVertexAttrib4NubARB", "glVertexAttrib4NubvARB", "glVertexAttrib4NuivARB",
    "glVertexAttrib4NusvARB", "glVertexAttrib4bvARB", "glVertexAttrib4dARB", "glVertexAttrib4dvARB",
    "glVertexAttrib4fARB", "glVertexAttrib4fvARB", "glVertexAttrib4ivARB", "glVertexAttrib4sARB",
    "glVertexAttrib4svARB", "glVertexAttrib4ubvARB", "glVertexAttrib4uivARB", "glVertexAttrib4usvARB",
    "glVertexAttribPointerARB", "glEnableVertexAttribArrayARB", "glDisableVertexAttribArrayARB",
    "glGetVertexAttribdvARB", "glGetVertexAttribfvARB", "glGetVertexAttribivARB", "glGetVertexAttribPointervARB",
    // GL_ARB_vertex_shader
    "glBindAttribLocationARB", "glGetActiveAttribARB", "glGetAttribLocationARB",
    // GL_ARB_window_pos
    "glWindowPos2dARB", "glWindowPos2dvARB", "glWindowPos2fARB", "glWindowPos2fvARB", "glWindowPos2iARB",
    "glWindowPos2ivARB", "glWindowPos2sARB", "glWindowPos2svARB", "glWindowPos3dARB", "glWindowPos3dvARB",
    "glWindowPos3fARB", "glWindowPos3fvARB", "glWindowPos3iARB", "glWindowPos3ivARB", "glWindowPos3sARB",
    "glWindowPos3svARB",
    // GL_ATI_draw_buffers
    "glDrawBuffersATI",
    // GL_ATI_element_array
    "glElementPointerATI", "glDrawElementArrayATI", "glDrawRangeElementArrayATI",
    // GL_ATI_envmap_bumpmap
    "glTexBumpParameterivATI", "glTexBumpParameterfvATI", "glGetTexBumpParameterivATI", "glGetTexBumpParameterfvATI",
    // GL_ATI_fragment_shader
    "glGenFragmentShadersATI", "glBindFragmentShaderATI", "glDeleteFragmentShaderATI", "glBeginFragmentShaderATI",
    "glEndFragmentShaderATI", "glPassTexCoordATI", "glSampleMapATI", "glColorFragmentOp1ATI", "glColorFragmentOp2ATI",
    "glColorFragmentOp3ATI", "glAlphaFragmentOp1ATI", "glAlphaFragmentOp2ATI", "glAlphaFragmentOp3ATI",
    "glSetFragmentShaderConstantATI",
    // GL_ATI_map_object_buffer
    "glMapObjectBufferATI", "glUnmapObjectBufferATI",
    // GL_ATI_separate_stencil
    "glStencilOpSeparateATI", "glStencilFuncSeparateATI",
    // GL_ATI_vertex_array_object
    "glNewObjectBufferATI", "glIsObjectBufferATI", "glUpdateObjectBufferATI", "glGetObjectBufferfvATI",
    "glGetObjectBufferivATI", "glFreeObjectBufferATI", "glArrayObjectATI", "glGetArrayObjectfvATI",
    "glGetArrayObjectivATI", "glVariantArrayObjectATI", "glGetVariantArrayObjectfvATI",
    "glGetVariantArrayObjectivATI",
    // GL_ATI_vertex_attrib_array_object
    "glVertexAttribArrayObjectATI", "glGetVertexAttribArrayObjectfvATI", "glGetVertexAttribArrayObjectivATI",
    // GL_ATI_vertex_streams
    "glVertexStream1sATI", "glVertexStream1svATI", "glVertexStream1iATI", "glVertexStream1ivATI",
    "glVertexStream1fATI", "glVertexStream1fvATI", "glVertexStream1dATI", "glVertexStream1dvATI",
    "glVertexStream2sATI", "glVertexStream2svATI", "glVertexStream2iATI", "glVertexStream2ivATI",
    "glVertexStream2fATI", "glVertexStream2fvATI", "glVertexStream2dATI", "glVertexStream2dvATI",
    "glVertexStream3sATI", "glVertexStream3svATI", "glVertexStream3iATI", "glVertexStream3ivATI",
    "glVertexStream3fATI", "glVertexStream3fvATI", "glVertexStream3dATI", "glVertexStream3dvATI",
    "glVertexStream4sATI", "glVertexStream4svATI", "glVertexStream4iATI", "glVertexStream4ivATI",
    "glVertexStream4fATI", "glVertexStream4fvATI", "glVertexStream4dATI", "glVertexStream4dvATI",
    "glNormalStream3bATI", "glNormalStream3bvATI", "glNormalStream3sATI", "glNormalStream3svATI",
    "glNormalStream3iATI", "glNormalStream3ivATI", "glNormalStream3fATI", "glNormalStream3fvATI",
    "glNormalStream3dATI", "glNormalStream3dvATI", "glClientActiveVertexStreamATI", "glVertexBlendEnviATI",
    "glVertexBlendEnvfATI",
    // GL_EXT_blend_color
    "glBlendColorEXT",
    // GL_EXT_blend_equation_separate
    "glBlendEquationSeparateEXT",
    // GL_EXT_blend_func_separate
    "glBlendFuncSeparateEXT",
    // GL_EXT_blend_minmax
    "glBlendEquationEXT",
    // GL_EXT_color_subtable
    "glColorSubTableEXT", "glCopyColorSubTableEXT",
    // GL_EXT_compiled_vertex_array
    "glLockArraysEXT", "glUnlockArraysEXT",
    // GL_EXT_convolution
    "glConvolutionFilter1DEXT", "glConvolutionFilter2DEXT", "glConvolutionParameterfEXT",
    "glConvolutionParameterfvEXT", "glConvolutionParameteriEXT", "glConvolutionParameterivEXT",
    "glCopyConvolutionFilter1DEXT", "glCopyConvolutionFilter2DEXT", "glGetConvolutionFilterEXT",
    "glGetConvolutionParameterfvEXT", "glGetConvolutionParameterivEXT", "glGetSeparableFilterEXT",
    "glSeparableFilter2DEXT",
    // GL_EXT_coordinate_frame
    "glTangent3bEXT", "glTangent3bvEXT", "glTangent3dEXT", "glTangent3dvEXT", "glTangent3fEXT", "glTangent3fvEXT",
    "glTangent3iEXT", "glTangent3ivEXT", "glTangent3sEXT", "glTangent3svEXT", "glBinormal3bEXT", "glBinormal3bvEXT",
    "glBinormal3dEXT", "glBinormal3dvEXT", "glBinormal3fEXT", "glBinormal3fvEXT", "glBinormal3iEXT",
    "glBinormal3ivEXT", "glBinormal3sEXT", "glBinormal3svEXT", "glTangentPointerEXT", "glBinormalPointerEXT",
    // GL_EXT_copy_texture
    "glCopyTexImage1DEXT", "glCopyTexImage2DEXT", "glCopyTexSubImage1DEXT", "glCopyTexSubImage2DEXT",
    "glCopyTexSubImage3DEXT",
    // GL_EXT_cull_vertex
    "glCullParameterdvEXT", "glCullParameterfvEXT",
    // GL_EXT_depth_bounds_test
    "glDepthBoundsEXT",
    // GL_EXT_draw_range_elements
    "glDrawRangeElementsEXT",
    // GL_EXT_fog_coord
    "glFogCoordfEXT", "glFogCoordfvEXT", "glFogCoorddEXT", "glFogCoorddvEXT", "glFogCoordPointerEXT",
    // GL_EXT_histogram
    "glGetHistogramEXT", "glGetHistogramParameterfvEXT", "glGetHistogramParameterivEXT", "glGetMinmaxEXT",
    "glGetMinmaxParameterfvEXT", "glGetMinmaxParameterivEXT", "glHistogramEXT", "glMinmaxEXT", "glResetHistogramEXT",
    "glResetMinmaxEXT",
    // GL_EXT_index_func
    "glIndexFuncEXT",
    // GL_EXT_index_material
    "glIndexMaterialEXT",
    // GL_EXT_light_texture
    "glApplyTextureEXT", "glTextureLightEXT", "glTextureMaterialEXT",
    // GL_EXT_multi_draw_arrays
    "glMultiDrawArraysEXT", "glMultiDrawElementsEXT",
    // GL_EXT_multisample
    "glSampleMaskEXT", "glSamplePatternEXT",
    // GL_EXT_paletted_texture
    "glColorTableEXT", "glGetColorTableEXT", "glGetColorTableParameterivEXT", "glGetColorTableParameterfvEXT",
    // GL_EXT_pixel_transform
    "glPixelTransformParameteriEXT", "glPixelTransformParameterfEXT", "glPixelTransformParameterivEXT",
    "glPixelTransformParameterfvEXT", "glGetPixelTransformParameterivEXT", "glGetPixelTransformParameterfvEXT",
    // GL_EXT_point_parameters
    "glPointParameterfEXT", "glPointParameterfvEXT",
    // GL_EXT_polygon_offset
    "glPolygonOffsetEXT",
    // GL_EXT_secondary_color
    "glSecondaryColor3bEXT", "glSecondaryColor3bvEXT", "glSecondaryColor3dEXT", "glSecondaryColor3dvEXT",
    "glSecondaryColor3fEXT", "glSecondaryColor3fvEXT", "glSecondaryColor3iEXT", "glSecondaryColor3ivEXT",
    "glSecondaryColor3sEXT", "glSecondaryColor3svEXT", "glSecondaryColor3ubEXT", "glSecondaryColor3ubvEXT",
    "glSecondaryColor3uiEXT", "glSecondaryColor3uivEXT", "glSecondaryColor3usEXT", "glSecondaryColor3usvEXT",
    "glSecondaryColorPointerEXT",
    // GL_EXT_stencil_two_side
    "glActiveStencilFaceEXT",
    // GL_EXT_subtexture
    "glTexSubImage1DEXT", "glTexSubImage2DEXT",
    // GL_EXT_texture3D
    "glTexImage3DEXT", "glTexSubImage3DEXT",
    // GL_EXT_texture_object
    "glAreTexturesResidentEXT", "glBindTextureEXT", "glDeleteTexturesEXT", "glGenTexturesEXT", "glIsTextureEXT",
    "glPrioritizeTexturesEXT",
    // GL_EXT_texture_perturb_normal
    "glTextureNormalEXT",
    // GL_EXT_vertex_array
    "glArrayElementEXT", "glColorPointerEXT", "glDrawArraysEXT", "glEdgeFlagPointerEXT", "glGetPointervEXT",
    "glIndexPointerEXT", "glNormalPointerEXT", "glTexCoordPointerEXT", "glVertexPointerEXT",
    // GL_EXT_vertex_shader
    "glBeginVertexShaderEXT", "glEndVertexShaderEXT", "glBindVertexShaderEXT", "glGenVertexShadersEXT",
    "glDeleteVertexShaderEXT", "glShaderOp1EXT", "glShaderOp2EXT", "glShaderOp3EXT", "glSwizzleEXT", "glWriteMaskEXT",
    "glInsertComponentEXT", "glExtractComponentEXT", "glGenSymbolsEXT", "glSetInvariantEXT", "glSetLocalConstantEXT",
    "glVariantbvEXT", "glVariantsvEXT", "glVariantivEXT", "glVariantfvEXT", "glVariantdvEXT", "glVariantubvEXT",
    "glVariantusvEXT", "glVariantuivEXT", "glVariantPointerEXT", "glEnableVariantClientStateEXT",
    "glDisableVariantClientStateEXT", "glBindLightParameterEXT", "glBindMaterialParameterEXT",
    "glBindTexGenParameterEXT", "glBindTextureUnitParameterEXT", "glBindParameterEXT", "glIsVariantEnabledEXT",
    "glGetVariantBooleanvEXT", "glGetVariantIntegervEXT", "glGetVariantFloatvEXT", "glGetVariantPointervEXT",
    "glGetInvariantBooleanvEXT", "glGetInvariantIntegervEXT", "glGetInvariantFloatvEXT",
    "glGetLocalConstantBooleanvEXT", "glGetLocalConstantIntegervEXT", "glGetLocalConstantFloatvEXT",
    // GL_EXT_vertex_weighting
    "glVertexWeightfEXT", "glVertexWeightfvEXT", "glVertexWeightPointerEXT",
    // GL_HP_image_transform
    "glImageTransformParameteriHP", "glImageTransformParameterfHP", "glImageTransformParameterivHP",
    "glImageTransformParameterfvHP", "glGetImageTransformParameterivHP", "glGetImageTransformParameterfvHP",
    // GL_IBM_multimode_draw_arrays
    "glMultiModeDrawArraysIBM", "glMultiModeDrawElementsIBM",
    // GL_IBM_vertex_array_lists
    "glColorPointerListIBM", "glSecondaryColorPointerListIBM", "glEdgeFlagPointerListIBM", "glFogCoordPointerListIBM",
    "glIndexPointerListIBM", "glNormalPointerListIBM", "glTexCoordPointerListIBM", "glVertexPointerListIBM",
    // GL_INGR_blend_func_separate
    "glBlendFuncSeparateINGR",
    // GL_INTEL_parallel_arrays
    "glVertexPointervINTEL", "glNormalPointervINTEL", "glColorPointervINTEL", "glTexCoordPointervINTEL",
    // GL_MESA_resize_buffers
    "glResizeBuffersMESA",
    // GL_MESA_window_pos
    "glWindowPos2dMESA", "glWindowPos2dvMESA", "glWindowPos2fMESA", "glWindowPos2fvMESA", "glWindowPos2iMESA",
    "glWindowPos2ivMESA", "glWindowPos2sMESA", "glWindowPos2svMESA", "glWindowPos3dMESA", "glWindowPos3dvMESA",
    "glWindowPos3fMESA", "glWindowPos3fvMESA", "glWindowPos3iMESA", "glWindowPos3ivMESA", "glWindowPos3sMESA",
    "glWindowPos3svMESA", "glWindowPos4dMESA", "glWindowPos4dvMESA", "glWindowPos4fMESA", "glWindowPos4fvMESA",
    "glWindowPos4iMESA", "glWindowPos4ivMESA", "glWindowPos4sMESA", "glWindowPos4svMESA",
    // GL_NV_evaluators
    "glMapControlPointsNV", "glMapParameterivNV", "glMapParameterfvNV", "glGetMapControlPointsNV",
    "glGetMapParameterivNV", "glGetMapParameterfvNV", "glGetMapAttribParameterivNV", "glGetMapAttribParameterfvNV",
    "glEvalMapsNV",
    // GL_NV_fence
    "glDeleteFencesNV", "glGenFencesNV", "glIsFenceNV", "glTestFenceNV", "glGetFenceivNV", "glFinishFenceNV",
    "glSetFenceNV",
    // GL_NV_fragment_program
    "glProgramNamedParameter4fNV", "glProgramNamedParameter4fvNV", "glProgramNamedParameter4dNV",
    "glProgramNamedParameter4dvNV", "glGetProgramNamedParameterfvNV", "glGetProgramNamedParameterdvNV",
    // GL_NV_half_float
    "glVertex2hNV", "glVertex2hvNV", "glVertex3hNV", "glVertex3hvNV", "glVertex4hNV", "glVertex4hvNV", "glNormal3hNV",
    "glNormal3hvNV", "glColor3hNV", "glColor3hvNV", "glColor4hNV", "glColor4hvNV", "glTexCoord1hNV",
    "glTexCoord1hvNV", "glTexCoord2hNV", "glTexCoord2hvNV", "glTexCoord3hNV", "glTexCoord3hvNV", "glTexCoord4hNV",
    "glTexCoord4hvNV", "glMultiTexCoord1hNV", "glMultiTexCoord1hvNV", "glMultiTexCoord2hNV", "glMultiTexCoord2hvNV",
    "glMultiTexCoord3hNV", "glMultiTexCoord3hvNV", "glMultiTexCoord4hNV", "glMultiTexCoord4hvNV", "glFogCoordhNV",
    "glFogCoordhvNV", "glSecondaryColor3hNV", "glSecondaryColor3hvNV", "glVertexWeighthNV", "glVertexWeighthvNV",
    "glVertexAttrib1hNV", "glVertexAttrib1hvNV", "glVertexAttrib2hNV", "glVertexAttrib2hvNV", "glVertexAttrib3hNV",
    "glVertexAttrib3hvNV", "glVertexAttrib4hNV", "glVertexAttrib4hvNV", "glVertexAttribs1hvNV",
    "glVertexAttribs2hvNV", "glVertexAttribs3hvNV", "glVertexAttribs4hvNV",
    // GL_NV_occlusion_query
    "glGenOcclusionQueriesNV", "glDeleteOcclusionQueriesNV", "glIsOcclusionQueryNV", "glBeginOcclusionQueryNV",
    "glEndOcclusionQueryNV", "glGetOcclusionQueryivNV", "glGetOcclusionQueryuivNV",
    // GL_NV_pixel_data_range
    "glPixelDataRangeNV", "glFlushPixelDataRangeNV",
    // GL_NV_point_sprite
    "glPointParameteriNV", "glPointParameterivNV",
    // GL_NV_primitive_restart
    "glPrimitiveRestartNV", "glPrimitiveRestartIndexNV",
    // GL_NV_register_combiners
    "glCombinerParameterfvNV", "glCombinerParameterfNV", "glCombinerParameterivNV", "glCombinerParameteriNV",
    "glCombinerInputNV", "glCombinerOutputNV", "glFinalCombinerInputNV", "glGetCombinerInputParameterfvNV",
    "glGetCombinerInputParameterivNV", "glGetCombinerOutputParameterfvNV", "glGetCombinerOutputParameterivNV",
    "glGetFinalCombinerInputParameterfvNV", "glGetFinalCombinerInputParameterivNV",
    // GL_NV_register_combiners2
    "glCombinerStageParameterfvNV", "glGetCombinerStageParameterfvNV",
    // GL_NV_vertex_array_range
    "glFlushVertexArrayRangeNV", "glVertexArrayRangeNV",
    // GL_NV_vertex_program
    "glAreProgramsResidentNV", "glBindProgramNV", "glDeleteProgramsNV", "glExecuteProgramNV", "glGenProgramsNV",
    "glGetProgramParameterdvNV", "glGetProgramParameterfvNV", "glGetProgramivNV", "glGetProgramStringNV",
    "glGetTrackMatrixivNV", "glGetVertexAttribdvNV", "glGetVertexAttribfvNV", "glGetVertexAttribivNV",
    "glGetVertexAttribPointervNV", "glIsProgramNV", "glLoadProgramNV", "glProgramParameter4dNV",
    "glProgramParameter4dvNV", "glProgramParameter4fNV", "glProgramParameter4fvNV", "glProgramParameters4dvNV",
    "glProgramParameters4fvNV", "glRequestResidentProgramsNV", "glTrackMatrixNV", "glVertexAttribPointerNV",
    "glVertexAttrib1dNV", "glVertexAttrib1dvNV", "glVertexAttrib1fNV", "glVertexAttrib1fvNV", "glVertexAttrib1sNV",
    "glVertexAttrib1svNV", "glVertexAttrib2dNV", "glVertexAttrib2dvNV", "glVertexAttrib2fNV", "glVertexAttrib2fvNV",
    "glVertexAttrib2sNV", "glVertexAttrib2svNV", "glVertexAttrib3dNV", "glVertexAttrib3dvNV", "glVertexAttrib3fNV",
    "glVertexAttrib3fvNV", "glVertexAttrib3sNV", "glVertexAttrib3svNV", "glVertexAttrib4dNV", "glVertexAttrib4dvNV",
    "glVertexAttrib4fNV", "glVertexAttrib4fvNV", "glVertexAttrib4sNV", "glVertexAttrib4svNV", "glVertexAttrib4ubNV",
    "glVertexAttrib4ubvNV", "glVertexAttribs1dvNV", "glVertexAttribs1fvNV", "glVertexAttribs1svNV",
    "glVertexAttribs2dvNV", "glVertexAttribs2fvNV", "glVertexAttribs2svNV", "glVertexAttribs3dvNV",
    "glVertexAttribs3fvNV", "glVertexAttribs3svNV", "glVertexAttribs4dvNV", "glVertexAttribs4fvNV",
    "glVertexAttribs4svNV", "glVertexAttribs4ubvNV",
    // GL_PGI_misc_hints
    "glHintPGI",
    // GL_SGIS_detail_texture
    "glDetailTexFuncSGIS", "glGetDetailTexFuncSGIS",
    // GL_SGIS_fog_function
    "glFogFuncSGIS", "glGetFogFuncSGIS",
    // GL_SGIS_multisample
    "glSampleMaskSGIS", "glSamplePatternSGIS",
    // GL_SGIS_pixel_texture
    "glPixelTexGenParameteriSGIS", "glPixelTexGenParameterivSGIS", "glPixelTexGenParameterfSGIS",
    "glPixelTexGenParameterfvSGIS", "glGetPixelTexGenParameterivSGIS", "glGetPixelTexGenParameterfvSGIS",
    // GL_SGIS_point_parameters
    "glPointParameterfSGIS", "glPointParameterfvSGIS",
    // GL_SGIS_sharpen_texture
    "glSharpenTexFuncSGIS", "glGetSharpenTexFuncSGIS",
    // GL_SGIS_texture4D
    "glTexImage4DSGIS", "glTexSubImage4DSGIS",
    // GL_SGIS_texture_color_mask
    "glTextureColorMaskSGIS",
    // GL_SGIS_texture_filter4
    "glGetTexFilterFuncSGIS", "glTexFilterFuncSGIS",
    // GL_SGIX_async
    "glAsyncMarkerSGIX", "glFinishAsyncSGIX", "glPollAsyncSGIX", "glGenAsyncMarkersSGIX", "glDeleteAsyncMarkersSGIX",
    "glIsAsyncMarkerSGIX",
    // GL_SGIX_flush_raster
    "glFlushRasterSGIX",
    // GL_SGIX_fragment_lighting
    "glFragmentColorMaterialSGIX", "glFragmentLightfSGIX", "glFragmentLightfvSGIX", "glFragmentLightiSGIX",
    "glFragmentLightivSGIX", "glFragmentLightModelfSGIX", "glFragmentLightModelfvSGIX", "glFragmentLightModeliSGIX",
    "glFragmentLightModelivSGIX", "glFragmentMaterialfSGIX", "glFragmentMaterialfvSGIX", "glFragmentMaterialiSGIX",
    "glFragmentMaterialivSGIX", "glGetFragmentLightfvSGIX", "glGetFragmentLightivSGIX", "glGetFragmentMaterialfvSGIX",
    "glGetFragmentMaterialivSGIX", "glLightEnviSGIX",
    // GL_SGIX_framezoom
    "glFrameZoomSGIX",
    // GL_SGIX_instruments
    "glGetInstrumentsSGIX", "glInstrumentsBufferSGIX", "glPollInstrumentsSGIX", "glReadInstrumentsSGIX",
    "glStartInstrumentsSGIX", "glStopInstrumentsSGIX",
    // GL_SGIX_list_priority
    "glGetListParameterfvSGIX", "glGetListParameterivSGIX", "glListParameterfSGIX", "glListParameterfvSGIX",
    "glListParameteriSGIX", "glListParameterivSGIX",
    // GL_SGIX_pixel_texture
    "glPixelTexGenSGIX",
    // GL_SGIX_polynomial_ffd
    "glDeformationMap3dSGIX", "glDeformationMap3fSGIX", "glDeformSGIX", "glLoadIdentityDeformationMapSGIX",
    // GL_SGIX_reference_plane
    "glReferencePlaneSGIX",
    // GL_SGIX_sprite
    "glSpriteParameterfSGIX", "glSpriteParameterfvSGIX", "glSpriteParameteriSGIX", "glSpriteParameterivSGIX",
    // GL_SGIX_tag_sample_buffer
    "glTagSampleBufferSGIX",
    // GL_SGI_color_table
    "glColorTableSGI", "glColorTableParameterfvSGI", "glColorTableParameterivSGI", "glCopyColorTableSGI",
    "glGetColorTableSGI", "glGetColorTableParameterfvSGI", "glGetColorTableParameterivSGI",
    // GL_SUNX_constant_data
    "glFinishTextureSUNX",
    // GL_SUN_mesh_array
    "glDrawMeshArraysSUN",
    // GL_SUN_vertex
    "glColor4ubVertex2fSUN", "glColor4ubVertex2fvSUN", "glColor4ubVertex3fSUN", "glColor4ubVertex3fvSUN",
    "glColor3fVertex3fSUN", "glColor3fVertex3fvSUN", "glNormal3fVertex3fSUN", "glNormal3fVertex3fvSUN",
    "glColor4fNormal3fVertex3fSUN", "glColor4fNormal3fVertex3fvSUN", "glTexCoord2fVertex3fSUN",
    "glTexCoord2fVertex3fvSUN", "glTexCoord4fVertex4fSUN", "glTexCoord4fVertex4fvSUN",
    "glTexCoord2fColor4ubVertex3fSUN", "glTexCoord2fColor4ubVertex3fvSUN", "glTexCoord2fColor3fVertex3fSUN",
    "glTexCoord2fColor3fVertex3fvSUN", "glTexCoord2fNormal3fVertex3fSUN", "glTexCoord2fNormal3fVertex3fvSUN",
    "glTexCoord2fColor4fNormal3fVertex3fSUN", "glTexCoord2fColor4fNormal3fVertex3fvSUN",
    "glTexCoord4fColor4fNormal3fVertex4fSUN", "glTexCoord4fColor4fNormal3fVertex4fvSUN",
    "glReplacementCodeuiVertex3fSUN", "glReplacementCodeuiVertex3fvSUN", "glReplacementCodeuiColor4ubVertex3fSUN",
    "glReplacementCodeuiColor4ubVertex3fvSUN", "glReplacementCodeuiColor3fVertex3fSUN",
    "glReplacementCodeuiColor3fVertex3fvSUN", "glReplacementCodeuiNormal3fVertex3fSUN",
    "glReplacementCodeuiNormal3fVertex3fvSUN", "glReplacementCodeuiColor4fNormal3fVertex3fSUN",
    "glReplacementCodeuiColor4fNormal3fVertex3fvSUN", "glReplacementCodeuiTexCoord2fVertex3fSUN",
    "glReplacementCodeuiTexCoord2fVertex3fvSUN", "glReplacementCodeuiTexCoord2fNormal3fVertex3fSUN",
    "glReplacementCodeuiTexCoord2fNormal3fVertex3fvSUN", "glReplacementCodeuiTexCoord2fColor4fNormal3fVertex3fSUN",
    "glReplacementCodeuiTexCoord2fColor4fNormal3fVertex3fvSUN",
    // GL_VERSION_1_2
    "glDrawRangeElements", "glTexImage3D", "glTexSubImage3D", "glCopyTexSubImage3D",
    // GL_VERSION_1_3
    "glActiveTexture", "glSampleCoverage", "glCompressedTexImage3D", "glCompressedTexImage2D",
    "glCompressedTexImage1D", "glCompressedTexSubImage3D", "glCompressedTexSubImage2D", "glCompressedTexSubImage1D",
    "glGetCompressedTexImage", "glClientActiveTexture", "glMultiTexCoord1d", "glMultiTexCoord1dv",
    "glMultiTexCoord1f", "glMultiTexCoord1fv", "glMultiTexCoord1i", "glMultiTexCoord1iv", "glMultiTexCoord1s",
    "glMultiTexCoord1sv", "glMultiTexCoord2d", "glMultiTexCoord2dv", "glMultiTexCoord2f", "glMultiTexCoord2fv",
    "glMultiTexCoord2i", "glMultiTexCoord2iv", "glMultiTexCoord2s", "glMultiTexCoord2sv", "glMultiTexCoord3d",
    "glMultiTexCoord3dv", "glMultiTexCoord3f", "glMultiTexCoord3fv", "glMultiTexCoord3i", "glMultiTexCoord3iv",
    "glMultiTexCoord3s", "glMultiTexCoord3sv", "glMultiTexCoord4d", "glMultiTexCoord4dv", "glMultiTexCoord4f",
    "glMultiTexCoord4fv", "glMultiTexCoord4i", "glMultiTexCoord4iv", "glMultiTexCoord4s", "glMultiTexCoord4sv",
    "glLoadTransposeMatrixf", "glLoadTransposeMatrixd", "glMultTransposeMatrixf", "glMultTransposeMatrixd",
    // GL_VERSION_1_4
    "glBlendFuncSeparate", "glMultiDrawArrays", "glMultiDrawElements", "glPointParameterf", "glPointParameterfv",
    "glPointParameteri", "glPointParameteriv", "glFogCoordf", "glFogCoordfv", "glFogCoordd", "glFogCoorddv",
    "glFogCoordPointer", "glSecondaryColor3b", "glSecondaryColor3bv", "glSecondaryColor3d", "glSecondaryColor3dv",
    "glSecondaryColor3f", "glSecondaryColor3fv", "glSecondaryColor3i", "glSecondaryColor3iv", "glSecondaryColor3s",
    "glSecondaryColor3sv", "glSecondaryColor3ub", "glSecondaryColor3ubv", "glSecondaryColor3ui",
    "glSecondaryColor3uiv", "glSecondaryColor3us", "glSecondaryColor3usv", "glSecondaryColorPointer", "glWindowPos2d",
    "glWindowPos2dv", "glWindowPos2f", "glWindowPos2fv", "glWindowPos2i", "glWindowPos2iv", "glWindowPos2s",
    "glWindowPos2sv", "glWindowPos3d", "glWindowPos3dv", "glWindowPos3f", "glWindowPos3fv", "glWindowPos3i",
    "glWindowPos3iv", "glWindowPos3s", "glWindowPos3sv", "glBlendColor", "glBlendEquation",
    // GL_VERSION_1_5
    "glGenQueries", "glDeleteQueries", "glIsQuery", "glBeginQuery", "glEndQuery", "glGetQueryiv",
    "glGetQueryObjectiv", "glGetQueryObjectuiv", "glBindBuffer", "glDeleteBuffers", "glGenBuffers", "glIsBuffer",
    "glBufferData", "glBufferSubData", "glGetBufferSubData", "glMapBuffer", "glUnmapBuffer", "glGetBufferParameteriv",
    "glGetBufferPointerv",
    // WGL_ARB_buffer_region
    "wglCreateBufferRegionARB", "wglDeleteBufferRegionARB", "wglSaveBufferRegionARB", "wglRestoreBufferRegionARB",
    // WGL_ARB_extensions_string
    "wglGetExtensionsStringARB",
    // WGL_ARB_make_current_read
    "wglMakeContextCurrentARB", "wglGetCurrentReadDCARB",
    // WGL_ARB_pbuffer
    "wglCreatePbufferARB", "wglGetPbufferDCARB", "wglReleasePbufferDCARB", "wglDestroyPbufferARB",
    "wglQueryPbufferARB",
    // WGL_ARB_pixel_format
    "wglGetPixelFormatAttribivARB", "wglGetPixelFormatAttribfvARB", "wglChoosePixelFormatARB",
    // WGL_ARB_render_texture
    "wglBindTexImageARB", "wglReleaseTexImageARB", "wglSetPbufferAttribARB",
    // WGL_EXT_display_color_table
    "wglCreateDisplayColorTableEXT", "wglLoadDisplayColorTableEXT", "wglBindDisplayColorTableEXT",
    "wglDestroyDisplayColorTableEXT",
    // WGL_EXT_extensions_string
    "wglGetExtensionsStringEXT",
    // WGL_EXT_make_current_read
    "wglMakeContextCurrentEXT", "wglGetCurrentReadDCEXT",
    // WGL_EXT_pbuffer
    "wglCreatePbufferEXT", "wglGetPbufferDCEXT", "wglReleasePbufferDCEXT", "wglDestroyPbufferEXT",
    "wglQueryPbufferEXT",
    // WGL_EXT_pixel_format
    "wglGetPixelFormatAttribivEXT", "wglGetPixelFormatAttribfvEXT", "wglChoosePixelFormatEXT",
    // WGL_EXT_swap_control
    "wglSwapIntervalEXT", "wglGetSwapIntervalEXT",
    // WGL_I3D_digital_video_control
    "wglGetDigitalVideoParametersI3D", "wglSetDigitalVideoParametersI3D",
    // WGL_I3D_gamma
    "wglGetGammaTableParametersI3D", "wglSetGammaTableParametersI3D", "wglGetGammaTableI3D", "wglSetGammaTableI3D",
    // WGL_I3D_genlock
    "wglEnableGenlockI3D", "wglDisableGenlockI3D", "wglIsEnabledGenlockI3D", "wglGenlockSourceI3D",
    "wglGetGenlockSourceI3D", "wglGenlockSourceEdgeI3D", "wglGetGenlockSourceEdgeI3D", "wglGenlockSampleRateI3D",
    "wglGetGenlockSampleRateI3D", "wglGenlockSourceDelayI3D", "wglGetGenlockSourceDelayI3D",
    "wglQueryGenlockMaxSourceDelayI3D",
    // WGL_I3D_image_buffer
    "wglCreateImageBufferI3D", "wglDestroyImageBufferI3D", "wglAssociateImageBufferEventsI3D",
    "wglReleaseImageBufferEventsI3D",
    // WGL_I3D_swap_frame_lock
    "wglEnableFrameLockI3D", "wglDisableFrameLockI3D", "wglIsEnabledFrameLockI3D", "wglQueryFrameLockMasterI3D",
    // WGL_I3D_swap_frame_usage
    "wglGetFrameUsageI3D", "wglBeginFrameTrackingI3D", "wglEndFrameTrackingI3D", "wglQueryFrameTrackingI3D",
    // WGL_NV_vertex_array_range
    "wglAllocateMemoryNV", "wglFreeMemoryNV",
    // WGL_OML_sync_control
    "wglGetSyncValuesOML", "wglGetMscRateOML", "wglSwapBuffersMscOML", "wglSwapLayerBuffersMscOML",
    "wglWaitForMscOML", "wglWaitForSbcOML",
};

// The position here is the row number, so a row inserted early would shift constants such as
// ARB_MULTITEXTURE, 17. Each firstEntry is the sum of the counts before it: GL_ARB_multitexture
// starts at 46 with 34 names, so GL_ARB_occlusion_query starts at 80, and the last row ends at 992
// + 6 = 998, ENTRY_COUNT. A row with count 0 has only its presence flag and shares its start with
// the next row. In ASCII, X sorts before the underscore, which is why the GL_SGIX_ rows precede
// GL_SGI_color_table. A missing row would leave a null name for FindRow to compare.
const OGLExtensionTable::RowInfo OGLExtensionTable::ROWS[ROW_COUNT] = {
    {"GL_3DFX_multisample", 0, 0},
    {"GL_3DFX_tbuffer", 0, 1},
    {"GL_3DFX_texture_compression_FXT1", 1, 0},
    {"GL_APPLE_client_storage", 1, 0},
    {"GL_APPLE_element_array", 1, 5},
    {"GL_APPLE_fence", 6, 8},
    {"GL_APPLE_specular_vector", 14, 0},
    {"GL_APPLE_transform_hint", 14, 0},
    {"GL_APPLE_vertex_array_object", 14, 4},
    {"GL_APPLE_vertex_array_range", 18, 3},
    {"GL_APPLE_ycbcr_422", 21, 0},
    {"GL_ARB_depth_texture", 21, 0},
    {"GL_ARB_fragment_program", 21, 19},
    {"GL_ARB_fragment_program_shadow", 40, 0},
    {"GL_ARB_fragment_shader", 40, 0},
    {"GL_ARB_matrix_palette", 40, 5},
    {"GL_ARB_multisample", 45, 1},
    {"GL_ARB_multitexture", 46, 34},
    {"GL_ARB_occlusion_query", 80, 8},
    {"GL_ARB_point_parameters", 88, 2},
    {"GL_ARB_point_sprite", 90, 0},
    {"GL_ARB_shader_objects", 90, 39},
    {"GL_ARB_shading_language_100", 129, 0},
    {"GL_ARB_shadow", 129, 0},
    {"GL_ARB_shadow_ambient", 129, 0},
    {"GL_ARB_texture_border_clamp", 129, 0},
    {"GL_ARB_texture_compression", 129, 7},
    {"GL_ARB_texture_cube_map", 136, 0},
    {"GL_ARB_texture_env_add", 136, 0},
    {"GL_ARB_texture_env_combine", 136, 0},
    {"GL_ARB_texture_env_crossbar", 136, 0},
    {"GL_ARB_texture_env_dot3", 136, 0},
    {"GL_ARB_texture_mirrored_repeat", 136, 0},
    {"GL_ARB_texture_non_power_of_two", 136, 0},
    {"GL_ARB_transpose_matrix", 136, 4},
    {"GL_ARB_vertex_blend", 140, 10},
    {"GL_ARB_vertex_buffer_object", 150, 11},
    {"GL_ARB_vertex_program", 161, 43},
    {"GL_ARB_vertex_shader", 204, 3},
    {"GL_ARB_window_pos", 207, 16},
    {"GL_ATI_draw_buffers", 223, 1},
    {"GL_ATI_element_array", 224, 3},
    {"GL_ATI_envmap_bumpmap", 227, 4},
    {"GL_ATI_fragment_shader", 231, 14},
    {"GL_ATI_map_object_buffer", 245, 2},
    {"GL_ATI_separate_stencil", 247, 2},
    {"GL_ATI_text_fragment_shader", 249, 0},
    {"GL_ATI_texture_env_combine3", 249, 0},
    {"GL_ATI_texture_float", 249, 0},
    {"GL_ATI_texture_mirror_once", 249, 0},
    {"GL_ATI_vertex_array_object", 249, 12},
    {"GL_ATI_vertex_attrib_array_object", 261, 3},
    {"GL_ATI_vertex_streams", 264, 45},
    {"GL_EXT_422_pixels", 309, 0},
    {"GL_EXT_abgr", 309, 0},
    {"GL_EXT_bgra", 309, 0},
    {"GL_EXT_blend_color", 309, 1},
    {"GL_EXT_blend_equation_separate", 310, 1},
    {"GL_EXT_blend_func_separate", 311, 1},
    {"GL_EXT_blend_logic_op", 312, 0},
    {"GL_EXT_blend_minmax", 312, 1},
    {"GL_EXT_blend_subtract", 313, 0},
    {"GL_EXT_clip_volume_hint", 313, 0},
    {"GL_EXT_cmyka", 313, 0},
    {"GL_EXT_color_matrix", 313, 0},
    {"GL_EXT_color_subtable", 313, 2},
    {"GL_EXT_compiled_vertex_array", 315, 2},
    {"GL_EXT_convolution", 317, 13},
    {"GL_EXT_coordinate_frame", 330, 22},
    {"GL_EXT_copy_texture", 352, 5},
    {"GL_EXT_cull_vertex", 357, 2},
    {"GL_EXT_depth_bounds_test", 359, 1},
    {"GL_EXT_draw_range_elements", 360, 1},
    {"GL_EXT_fog_coord", 361, 5},
    {"GL_EXT_histogram", 366, 10},
    {"GL_EXT_index_array_formats", 376, 0},
    {"GL_EXT_index_func", 376, 1},
    {"GL_EXT_index_material", 377, 1},
    {"GL_EXT_index_texture", 378, 0},
    {"GL_EXT_light_texture", 378, 3},
    {"GL_EXT_misc_attribute", 381, 0},
    {"GL_EXT_multi_draw_arrays", 381, 2},
    {"GL_EXT_multisample", 383, 2},
    {"GL_EXT_packed_pixels", 385, 0},
    {"GL_EXT_paletted_texture", 385, 4},
    {"GL_EXT_pixel_transform", 389, 6},
    {"GL_EXT_pixel_transform_color_table", 395, 0},
    {"GL_EXT_point_parameters", 395, 2},
    {"GL_EXT_polygon_offset", 397, 1},
    {"GL_EXT_rescale_normal", 398, 0},
    {"GL_EXT_secondary_color", 398, 17},
    {"GL_EXT_separate_specular_color", 415, 0},
    {"GL_EXT_shadow_funcs", 415, 0},
    {"GL_EXT_shared_texture_palette", 415, 0},
    {"GL_EXT_stencil_two_side", 415, 1},
    {"GL_EXT_stencil_wrap", 416, 0},
    {"GL_EXT_subtexture", 416, 2},
    {"GL_EXT_texture", 418, 0},
    {"GL_EXT_texture3D", 418, 2},
    {"GL_EXT_texture_env_add", 420, 0},
    {"GL_EXT_texture_env_combine", 420, 0},
    {"GL_EXT_texture_env_dot3", 420, 0},
    {"GL_EXT_texture_filter_anisotropic", 420, 0},
    {"GL_EXT_texture_lod_bias", 420, 0},
    {"GL_EXT_texture_mirror_clamp", 420, 0},
    {"GL_EXT_texture_object", 420, 6},
    {"GL_EXT_texture_perturb_normal", 426, 1},
    {"GL_EXT_vertex_array", 427, 9},
    {"GL_EXT_vertex_shader", 436, 42},
    {"GL_EXT_vertex_weighting", 478, 3},
    {"GL_HP_convolution_border_modes", 481, 0},
    {"GL_HP_image_transform", 481, 6},
    {"GL_HP_occlusion_test", 487, 0},
    {"GL_HP_texture_lighting", 487, 0},
    {"GL_IBM_cull_vertex", 487, 0},
    {"GL_IBM_multimode_draw_arrays", 487, 2},
    {"GL_IBM_rasterpos_clip", 489, 0},
    {"GL_IBM_vertex_array_lists", 489, 8},
    {"GL_INGR_blend_func_separate", 497, 1},
    {"GL_INGR_color_clamp", 498, 0},
    {"GL_INGR_interlace_read", 498, 0},
    {"GL_INTEL_parallel_arrays", 498, 4},
    {"GL_MESA_pack_invert", 502, 0},
    {"GL_MESA_resize_buffers", 502, 1},
    {"GL_MESA_window_pos", 503, 24},
    {"GL_MESA_ycbcr_texture", 527, 0},
    {"GL_NV_blend_square", 527, 0},
    {"GL_NV_copy_depth_to_color", 527, 0},
    {"GL_NV_depth_clamp", 527, 0},
    {"GL_NV_evaluators", 527, 9},
    {"GL_NV_fence", 536, 7},
    {"GL_NV_float_buffer", 543, 0},
    {"GL_NV_fog_distance", 543, 0},
    {"GL_NV_fragment_program", 543, 6},
    {"GL_NV_half_float", 549, 46},
    {"GL_NV_light_max_exponent", 595, 0},
    {"GL_NV_multisample_filter_hint", 595, 0},
    {"GL_NV_occlusion_query", 595, 7},
    {"GL_NV_packed_depth_stencil", 602, 0},
    {"GL_NV_pixel_data_range", 602, 2},
    {"GL_NV_point_sprite", 604, 2},
    {"GL_NV_primitive_restart", 606, 2},
    {"GL_NV_register_combiners", 608, 13},
    {"GL_NV_register_combiners2", 621, 2},
    {"GL_NV_texgen_emboss", 623, 0},
    {"GL_NV_texgen_reflection", 623, 0},
    {"GL_NV_texture_compression_vtc", 623, 0},
    {"GL_NV_texture_env_combine4", 623, 0},
    {"GL_NV_texture_expand_normal", 623, 0},
    {"GL_NV_texture_shader", 623, 0},
    {"GL_NV_texture_shader2", 623, 0},
    {"GL_NV_texture_shader3", 623, 0},
    {"GL_NV_vertex_array_range", 623, 2},
    {"GL_NV_vertex_array_range2", 625, 0},
    {"GL_NV_vertex_program", 625, 64},
    {"GL_NV_vertex_program1_1", 689, 0},
    {"GL_NV_vertex_program2", 689, 0},
    {"GL_OML_interlace", 689, 0},
    {"GL_OML_resample", 689, 0},
    {"GL_OML_subsample", 689, 0},
    {"GL_PGI_misc_hints", 689, 1},
    {"GL_PGI_vertex_hints", 690, 0},
    {"GL_REND_screen_coordinates", 690, 0},
    {"GL_S3_s3tc", 690, 0},
    {"GL_SGIS_detail_texture", 690, 2},
    {"GL_SGIS_fog_function", 692, 2},
    {"GL_SGIS_generate_mipmap", 694, 0},
    {"GL_SGIS_multisample", 694, 2},
    {"GL_SGIS_pixel_texture", 696, 6},
    {"GL_SGIS_point_line_texgen", 702, 0},
    {"GL_SGIS_point_parameters", 702, 2},
    {"GL_SGIS_sharpen_texture", 704, 2},
    {"GL_SGIS_texture4D", 706, 2},
    {"GL_SGIS_texture_border_clamp", 708, 0},
    {"GL_SGIS_texture_color_mask", 708, 1},
    {"GL_SGIS_texture_edge_clamp", 709, 0},
    {"GL_SGIS_texture_filter4", 709, 2},
    {"GL_SGIS_texture_lod", 711, 0},
    {"GL_SGIX_async", 711, 6},
    {"GL_SGIX_async_histogram", 717, 0},
    {"GL_SGIX_async_pixel", 717, 0},
    {"GL_SGIX_blend_alpha_minmax", 717, 0},
    {"GL_SGIX_calligraphic_fragment", 717, 0},
    {"GL_SGIX_clipmap", 717, 0},
    {"GL_SGIX_convolution_accuracy", 717, 0},
    {"GL_SGIX_depth_pass_instrument", 717, 0},
    {"GL_SGIX_depth_texture", 717, 0},
    {"GL_SGIX_flush_raster", 717, 1},
    {"GL_SGIX_fog_offset", 718, 0},
    {"GL_SGIX_fog_scale", 718, 0},
    {"GL_SGIX_fragment_lighting", 718, 18},
    {"GL_SGIX_framezoom", 736, 1},
    {"GL_SGIX_instruments", 737, 6},
    {"GL_SGIX_interlace", 743, 0},
    {"GL_SGIX_ir_instrument1", 743, 0},
    {"GL_SGIX_list_priority", 743, 6},
    {"GL_SGIX_pixel_texture", 749, 1},
    {"GL_SGIX_pixel_tiles", 750, 0},
    {"GL_SGIX_polynomial_ffd", 750, 4},
    {"GL_SGIX_reference_plane", 754, 1},
    {"GL_SGIX_resample", 755, 0},
    {"GL_SGIX_scalebias_hint", 755, 0},
    {"GL_SGIX_shadow", 755, 0},
    {"GL_SGIX_shadow_ambient", 755, 0},
    {"GL_SGIX_sprite", 755, 4},
    {"GL_SGIX_subsample", 759, 0},
    {"GL_SGIX_tag_sample_buffer", 759, 1},
    {"GL_SGIX_texture_add_env", 760, 0},
    {"GL_SGIX_texture_coordinate_clamp", 760, 0},
    {"GL_SGIX_texture_lod_bias", 760, 0},
    {"GL_SGIX_texture_multi_buffer", 760, 0},
    {"GL_SGIX_texture_scale_bias", 760, 0},
    {"GL_SGIX_texture_select", 760, 0},
    {"GL_SGIX_vertex_preclip", 760, 0},
    {"GL_SGIX_ycrcb", 760, 0},
    {"GL_SGIX_ycrcb_subsample", 760, 0},
    {"GL_SGIX_ycrcba", 760, 0},
    {"GL_SGI_color_table", 760, 7},
    {"GL_SGI_texture_color_table", 767, 0},
    {"GL_SUNX_constant_data", 767, 1},
    {"GL_SUN_convolution_border_modes", 768, 0},
    {"GL_SUN_mesh_array", 768, 1},
    {"GL_SUN_slice_accum", 769, 0},
    {"GL_SUN_vertex", 769, 40},
    {"GL_VERSION_1_2", 809, 4},
    {"GL_VERSION_1_3", 813, 46},
    {"GL_VERSION_1_4", 859, 47},
    {"GL_VERSION_1_5", 906, 19},
    {"GL_WIN_phong_shading", 925, 0},
    {"GL_WIN_specular_fog", 925, 0},
    {"WGL_3DFX_multisample", 925, 0},
    {"WGL_ARB_buffer_region", 925, 4},
    {"WGL_ARB_extensions_string", 929, 1},
    {"WGL_ARB_make_current_read", 930, 2},
    {"WGL_ARB_multisample", 932, 0},
    {"WGL_ARB_pbuffer", 932, 5},
    {"WGL_ARB_pixel_format", 937, 3},
    {"WGL_ARB_render_texture", 940, 3},
    {"WGL_EXT_depth_float", 943, 0},
    {"WGL_EXT_display_color_table", 943, 4},
    {"WGL_EXT_extensions_string", 947, 1},
    {"WGL_EXT_make_current_read", 948, 2},
    {"WGL_EXT_multisample", 950, 0},
    {"WGL_EXT_pbuffer", 950, 5},
    {"WGL_EXT_pixel_format", 955, 3},
    {"WGL_EXT_swap_control", 958, 2},
    {"WGL_I3D_digital_video_control", 960, 2},
    {"WGL_I3D_gamma", 962, 4},
    {"WGL_I3D_genlock", 966, 12},
    {"WGL_I3D_image_buffer", 978, 4},
    {"WGL_I3D_swap_frame_lock", 982, 4},
    {"WGL_I3D_swap_frame_usage", 986, 4},
    {"WGL_NV_vertex_array_range", 990, 2},
    {"WGL_OML_sync_control", 992, 6},
};

/* The FreeType modules the page links: the game draws DejaVu TrueType fonts only, with their
 * own hints (autofit stays for any glyph without them), always antialiased (SDL_ttf's blended
 * text: the smooth renderer). The other font formats' drivers and the monochrome, SDF and SVG
 * renderers are left out, a fifth of the page's program. scripts/web-deps puts this file in
 * place of FreeType's include/freetype/config/ftmodule.h. */
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )

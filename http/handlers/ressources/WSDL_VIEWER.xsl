<?xml version="1.0" encoding="UTF-8"?>
<!-- The documentation page of a WSDL 1.1 document of the administration
     services: its services and addresses, then per port type its operations
     with their SOAP action, parameters, result and faults, then the types. -->
<xsl:stylesheet version="1.0"
    xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:wsdl="http://schemas.xmlsoap.org/wsdl/"
    xmlns:wsoap="http://schemas.xmlsoap.org/wsdl/soap12/"
    xmlns:xsd="http://www.w3.org/2001/XMLSchema"
    xmlns="http://www.w3.org/1999/xhtml"
    exclude-result-prefixes="wsdl wsoap xsd">

  <xsl:output method="xml" encoding="UTF-8" indent="yes"
      doctype-public="-//W3C//DTD XHTML 1.0 Strict//EN"
      doctype-system="http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd"/>

  <xsl:key name="element" match="/wsdl:definitions/wsdl:types/xsd:schema/xsd:element" use="@name"/>
  <xsl:key name="message" match="/wsdl:definitions/wsdl:message" use="@name"/>
  <xsl:key name="operationLiee" match="/wsdl:definitions/wsdl:binding/wsdl:operation"
      use="concat(substring-after(../@type, ':'), '#', @name)"/>

  <xsl:template match="/wsdl:definitions">
    <html>
      <head>
        <meta http-equiv="Content-Type" content="text/html"/>
        <title>Service web <xsl:value-of select="@name"/></title>
        <style type="text/css">
          body { font-family: sans-serif; margin: 1em 2em; color: #222; }
          h1 { font-size: 1.6em; } h2 { font-size: 1.3em; border-bottom: 1px solid #ccc; }
          h3 { font-size: 1.1em; margin-bottom: 0.2em; }
          table { border-collapse: collapse; margin: 0.3em 0 1em 0; }
          td, th { border: 1px solid #ccc; padding: 2px 8px; text-align: left; }
          code { color: #036; }
        </style>
      </head>
      <body>
        <h1>Service web <xsl:value-of select="@name"/></h1>
        <p>Espace de noms : <code><xsl:value-of select="@targetNamespace"/></code></p>
        <h2>Adresses</h2>
        <table>
          <tr><th>Port</th><th>Adresse</th></tr>
          <xsl:for-each select="wsdl:service/wsdl:port">
            <tr><td><xsl:value-of select="@name"/></td><td><code><xsl:value-of select="wsoap:address/@location"/></code></td></tr>
          </xsl:for-each>
        </table>
        <xsl:apply-templates select="wsdl:portType"/>
        <h2>Types</h2>
        <xsl:apply-templates select="wsdl:types/xsd:schema/xsd:complexType | wsdl:types/xsd:schema/xsd:simpleType"/>
      </body>
    </html>
  </xsl:template>

  <xsl:template match="wsdl:portType">
    <h2>Interface <xsl:value-of select="@name"/></h2>
    <xsl:for-each select="wsdl:operation">
      <xsl:variable name="liee" select="key('operationLiee', concat(../@name, '#', @name))"/>
      <h3><xsl:value-of select="@name"/></h3>
      <p>Action SOAP : <code><xsl:value-of select="$liee/wsoap:operation/@soapAction"/></code></p>
      <xsl:variable name="entree" select="key('element', substring-after(key('message', substring-after(wsdl:input/@message, ':'))/wsdl:part/@element, ':'))"/>
      <xsl:variable name="sortie" select="key('element', substring-after(key('message', substring-after(wsdl:output/@message, ':'))/wsdl:part/@element, ':'))"/>
      <table>
        <tr><th>Paramètre</th><th>Type</th></tr>
        <xsl:for-each select="$entree/xsd:complexType/xsd:sequence/xsd:element">
          <tr><td><xsl:value-of select="@name"/></td><td><xsl:value-of select="@type"/></td></tr>
        </xsl:for-each>
        <xsl:for-each select="$sortie/xsd:complexType/xsd:sequence/xsd:element">
          <tr><td>résultat</td><td><xsl:value-of select="@type"/></td></tr>
        </xsl:for-each>
        <xsl:for-each select="wsdl:fault">
          <tr><td>faute</td><td><xsl:value-of select="@name"/></td></tr>
        </xsl:for-each>
      </table>
    </xsl:for-each>
  </xsl:template>

  <xsl:template match="xsd:complexType">
    <h3><xsl:value-of select="@name"/></h3>
    <table>
      <tr><th>Élément</th><th>Type</th></tr>
      <xsl:for-each select="xsd:sequence/xsd:element">
        <tr>
          <td><xsl:value-of select="@name"/><xsl:if test="@maxOccurs = 'unbounded'"> (liste)</xsl:if></td>
          <td><xsl:value-of select="@type"/></td>
        </tr>
      </xsl:for-each>
    </table>
  </xsl:template>

  <xsl:template match="xsd:simpleType">
    <h3><xsl:value-of select="@name"/></h3>
    <p>Valeurs :
      <xsl:for-each select="xsd:restriction/xsd:enumeration">
        <code><xsl:value-of select="@value"/></code><xsl:if test="position() != last()">, </xsl:if>
      </xsl:for-each>
    </p>
  </xsl:template>
</xsl:stylesheet>
